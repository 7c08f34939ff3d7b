// The platform layers live in this folder.
