/* USERFN.C - a C function as the driver's user routine: touches arrive
 * without the program asking for them.
 *
 * The driver calls its user routine from the controller's interrupt after
 * every packet it stores. SetUserFunction registers a C function through
 * the library's bridge, which gives it this program's data segment and a
 * stack of its own. What runs there runs inside an interrupt, so the
 * function follows the rules of one:
 *   - it asks the driver only, and once per call: one packet, one GetPoint;
 *   - it calls no DOS and no C library function (DOS, or printf, may be
 *     exactly what the interrupt interrupted);
 *   - it hands its results to the main program through variables: here a
 *     ring of points that only it adds to and only the main loop takes from.
 * The main loop prints what arrives and ends on a key.
 *
 * With the first point of each touch only (no MODE_STREAM), every touch
 * gives one point, however many packets it sends.
 *
 * Build: bcc -Md userfn.c vtclient.c -o USERFN.COM
 */
#include <conio.h>
#include <stdio.h>

#include "vtclient.h"

#if !VT_USER_BRIDGE
#error "USERFN needs the library's C user-routine bridge (bcc); see VTCLIENT.H for other compilers"
#endif

#define RING 16

/* Written by the user routine only. */
static volatile unsigned packets;
static volatile unsigned head;
static int ringX[RING], ringY[RING];
/* Written by the main loop only. */
static unsigned tail;

/* Inside the driver's interrupt: no DOS, no C library, one GetPoint. */
static void OnPacket()
{
    int x, y, untouch;
    unsigned next;

    packets++;
    if (!GetPoint(&x, &y, &untouch)) return; /* a later point of the same touch */
    next = (head + 1) % RING;
    if (next == tail) return; /* the main loop is behind: drop it */
    ringX[head] = x;
    ringY[head] = y;
    head = next;
}

int main()
{
    unsigned touches = 0;

    ClearDriverVector();
    if (!DetectDriver()) {
        puts("VTDRVR not installed.");
        return 1;
    }
    CheckDriver();

    EnableDriver();
    SetMode(MODE_BUFFERED | MODE_TRANSLATE);
    SetRangeValues(SET_TRANSLATION_RANGE, 1, 80, 1, 25, 0, 15);
    SetUserFunction(OnPacket);
    StartTouch();
    puts("USERFN: the user routine takes the touches; a key ends.");

    while (!kbhit()) {
        while (tail != head) {
            touches++;
            printf("Touch %u at column %d, row %d.\n", touches, ringX[tail], ringY[tail]);
            tail = (tail + 1) % RING;
        }
    }
    getch();

    /* Before the program's memory goes back to DOS: the driver must not
     * call into it any more. */
    DisableDriver();
    printf("%u touches from %u packets.\n", touches, packets);
    return 0;
}
