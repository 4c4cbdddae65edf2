// boxrunner: starts DOSBox and ends. On Windows its manifest has the system ask for
// administrator rights before it runs; elsewhere DOSBox starts as the user. It reads no
// arguments and prints nothing: the exit code is the whole answer.

#include "start_dosbox.h"

int main() {
    return startDosBox();
}
