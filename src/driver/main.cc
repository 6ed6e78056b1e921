// The program: one run of the front end on the command line.
#include "driver/driver.h"

int main(int argc, char **argv) { return zor_main(argc, argv); }
