/*
 * Hands the command line to RunLumorra and returns its result as exit code.
 */
#include "shell/startup.h"

int main(int argc, char** argv)
{
    return lumorra::RunLumorra(argc, argv);
}
