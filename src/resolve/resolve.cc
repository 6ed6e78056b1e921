// Resolution of a program unit's namespace and its contained procedures.
#include "resolve/resolve.h"

// The checks of every declaration, expression and statement of the unit
// are added here; a unit is accepted as parsed until then.
zor_try zor_resolve(zor_namespace *) { return SUCCESS; }
