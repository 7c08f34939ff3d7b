# Sourced by the build scripts: compile through ccache when it is there, with paths taken
# relative to the checkout, so that a fresh clone in another folder reuses the cache.
if command -v ccache >/dev/null 2>&1; then
  export CMAKE_C_COMPILER_LAUNCHER=ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
  : "${CCACHE_MAXSIZE:=20G}"
  export CCACHE_MAXSIZE
fi
