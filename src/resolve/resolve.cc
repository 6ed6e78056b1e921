// Resolution of a program unit's namespace and its contained procedures.
#include "resolve/resolve.h"
