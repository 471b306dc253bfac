/*
 * Passes argc and argv to run_program; its result becomes the exit status.
 */
#include <allegro.h>

#include "shell/program.h"

int main(int argc, char** argv)
{
    return run_program(argc, argv);
}
END_OF_MAIN()
