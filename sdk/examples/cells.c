/* CELLS.C - a text-mode touch program: each touch becomes the column and
 * row of the text cell under the finger.
 *
 * The driver does the arithmetic: the translation range 1..80 x 1..25
 * makes every point it delivers a cell, counted from 1 as DOS programs
 * count them. The program marks the touched cell, says where the finger
 * went down and where it came up, and ends on a key.
 *
 *     CELLS          finds the driver on interrupts 60h to 66h
 *     CELLS -iNN     uses the driver at interrupt NN (hex), e.g. -i70
 *
 * Build: bcc -Md cells.c vtclient.c -o CELLS.COM
 */
#include <conio.h>
#include <stdio.h>
#include <stdlib.h>

#include "vtclient.h"

#define YELLOW_ON_BLUE 0x1E

static void Video(ax, bx, cx, dx)
unsigned ax, bx, cx, dx;
{
    union REGS r;

    r.x.ax = ax;
    r.x.bx = bx;
    r.x.cx = cx;
    r.x.dx = dx;
    int86(0x10, &r, &r);
}

/* The cursor to a cell, both counted from 1. */
static void MoveTo(column, row)
int column, row;
{
    Video(0x0200, 0, 0, ((unsigned)(row - 1) << 8) | (unsigned)(column - 1));
}

static void Mark(column, row)
int column, row;
{
    MoveTo(column, row);
    Video(0x0900 | '*', YELLOW_ON_BLUE, 1, 0);
}

/* One line of news on row 2, through DOS like any output. */
static void Say(what, column, row)
char *what;
int column, row;
{
    MoveTo(1, 2);
    printf("%s column %d, row %d.      \n", what, column, row);
    fflush(stdout);
}

/* The driver named on the command line (-iNN, hex), or the one found on
 * 60h to 66h. */
static int FindDriver(argc, argv)
int argc;
char **argv;
{
    ClearDriverVector();
    if (argc > 1 && (argv[1][0] == '-' || argv[1][0] == '/') && (argv[1][1] == 'i' || argv[1][1] == 'I')) {
        int n = (int)strtol(argv[1] + 2, NULL, 16);
        if (n <= 0 || n > 0xFF || !DriverAt(n)) return 0;
        DriverVector = n;
        return 1;
    }
    return DetectDriver();
}

int main(argc, argv)
int argc;
char **argv;
{
    int x, y, untouch;

    if (!FindDriver(argc, argv)) {
        puts("VTDRVR not installed.");
        return 1;
    }
    CheckDriver();

    EnableDriver();
    /* The first point of each touch and its untouch, in cells. */
    SetMode(MODE_BUFFERED | MODE_UNTOUCH | MODE_TRANSLATE);
    SetRangeValues(SET_TRANSLATION_RANGE, 1, 80, 1, 25, 0, 15);
    /* Starting flushes what the screen reports until it falls quiet: the
     * program says it is ready only afterwards. */
    StartTouch();

    Video(0x0003, 0, 0, 0); /* text mode 3, a clear screen */
    printf("CELLS: VTDRVR at INT %02Xh. Touch the screen; a key ends.\n", DriverVector);
    fflush(stdout);

    while (!kbhit()) {
        if (!GetPoint(&x, &y, &untouch)) continue;
        if (untouch) {
            Say("Lifted at", x, y);
        } else {
            Mark(x, y);
            Say("Touched", x, y);
        }
    }
    getch();

    DisableDriver(); /* the driver forgets this program */
    MoveTo(1, 24);
    puts("CELLS ended.");
    return 0;
}
