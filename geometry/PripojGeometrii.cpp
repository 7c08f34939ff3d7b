/*
 * Forwards to registrujGeometrii, so callers need no editor window header.
 */
#include "PripojGeometrii.h"

#include "FormGeometrie.h"

void PripojGeometrii() { registrujGeometrii(); }
