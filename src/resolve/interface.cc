// Interfaces and generics.
#include "resolve/resolve.h"

zor_interface_info current_interface;

match zor_match_interface() { return MATCH_NO; }
match zor_match_abstract_interface() { return MATCH_NO; }
match zor_match_end_interface() { return MATCH_NO; }
