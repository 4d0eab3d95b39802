/* A C function as the driver's user routine, called as an interrupt calls
 * it: client_calls_test's stand-in driver calls the library's bridge twice
 * on a stack of its own, with DX naming another interrupt and DS its own
 * data, while this program polls the keyboard. The function's locals, its
 * GetPoint through the interrupt in DX and the program's variables must all
 * work; afterwards the main program's LastWindow and DriverVector are its
 * own again. */
#include <conio.h>
#include <stdio.h>

#include "vtclient.h"

static int calls, answers, x, y, untouch;

static void OnCall()
{
    int lx = -1, ly = -1, lu = -1; /* on the bridge's stack */

    calls++;
    answers += GetPoint(&lx, &ly, &lu);
    x = lx;
    y = ly;
    untouch = lu;
}

int main()
{
    ClearDriverVector();
    if (!DetectDriver()) {
        puts("VTDRVR not installed.");
        return 1;
    }
    SetUserFunction(OnCall);
    puts("registered");
    while (calls < 2) kbhit();
    printf("%d calls, %d answers, last %d %d %d\n", calls, answers, x, y, untouch);
    printf("LastWindow %04x:%04x, DriverVector %02x, PointReady %d\n", LastWindow.Segment, LastWindow.Offset,
           DriverVector, PointReady());
    SetUserFunction(NULL);
    return 0;
}
