/* A window list written from C through the library's structures: a
 * bounded window with two zones (the second disabled) and an unbounded one
 * with one zone, every field the driver reads given a value of its own and
 * the program's bytes filled. The program registers the list, says so and
 * waits for a key while window_list_test reads the list through the
 * driver's own view and looks points up in it; then it prints what the
 * driver wrote into each window. */
#include <conio.h>
#include <stdio.h>
#include <string.h>

#include "vtclient.h"

static WINDOW_WITH_ZONES(2) first;
static WINDOW_WITH_ZONES(1) second;

static void SetZone(zone, x1, x2, y1, y2, flags, label)
ZoneRecord *zone;
int x1, x2, y1, y2, flags;
char *label;
{
    zone->X1 = x1;
    zone->X2 = x2;
    zone->Y1 = y1;
    zone->Y2 = y2;
    zone->Flags = (unsigned char)flags;
    memset(zone->AppBytes, '.', sizeof zone->AppBytes);
    memcpy(zone->AppBytes, label, strlen(label));
}

static void Written(name, window)
char *name;
WindowRecord *window;
{
    printf("%s %d %d %d %u\n", name, window->PointX, window->PointY, window->PointZ, window->Untouch);
}

int main()
{
    ClearDriverVector();
    if (!DetectDriver()) {
        puts("VTDRVR not installed.");
        return 1;
    }

    first.Window.AppWord = 0xA55A;
    first.Window.KindFlags = WINDOW_BOUNDED | 0x05; /* and two bits of the program's */
    first.Window.Next = FarAddressOf(&second.Window);
    memcpy(first.Window.AppBytes, "APP!", 4);
    FillRange(&first.Window.Range, 0, 639, 0, 479, 1, 15);
    first.Window.OriginX = 100;
    first.Window.OriginY = 100;
    first.Window.Width = 200;
    first.Window.Height = 100;
    first.Window.PointX = first.Window.PointY = first.Window.PointZ = -1;
    first.Window.ZoneCount = 2;
    SetZone(&first.Zones[0], 0, 49, 0, 49, 0, "zone one");
    SetZone(&first.Zones[1], 60, 120, 10, 40, ZONE_DISABLED, "zone off");

    second.Window.AppWord = 0x0102;
    second.Window.KindFlags = 0x40; /* the program's bit; unbounded */
    memcpy(second.Window.AppBytes, "\011\010\007\006", 4);
    FillRange(&second.Window.Range, -1, -2, -3, -4, -5, -6);
    second.Window.OriginX = 1;
    second.Window.OriginY = 2;
    second.Window.Width = 3;
    second.Window.Height = 4;
    second.Window.ZoneCount = 1;
    SetZone(&second.Zones[0], 390, 410, 290, 310, 0, "zone two");
    /* second.Window.Next stays 0:0 */

    SetWindowList(&first.Window);
    puts("window list set");
    getch();
    Written("first", &first.Window);
    Written("second", &second.Window);
    SetWindowList(NULL);
    return 0;
}
