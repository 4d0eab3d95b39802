/* KIOSK.C - a kiosk menu in 320x200 graphics (mode 13h) whose buttons are
 * touch zones: the driver finds the button under the finger.
 *
 * The program hands the driver a window list once: a window of four drink
 * buttons (absolute coordinates, the whole screen in pixels as its
 * translation range) and a bounded window for the bar at the bottom, whose
 * EXIT zone is relative to the bar's origin. Every GetPoint then answers
 * with a window and a zone, or zone -1 when the finger is on none. Each
 * zone carries the program's own bytes (its colours and its label), so the
 * reaction to a hit is read from the zone the driver names. A touch lights
 * its button, the untouch puts it out; the lamp at the bottom left shows
 * green for a button, red for a touch beside every button. Lifting the
 * finger from EXIT (or a key) ends the program, which then prints what was
 * touched.
 *
 * Build: bcc -Md kiosk.c vtclient.c -o KIOSK.COM
 */
#include <conio.h>
#include <stdio.h>
#include <string.h>

#include "vtclient.h"

#define WIDTH 320
#define VIDEO_SEGMENT 0xA000

/* Colours of the default 256-colour palette. */
#define BLACK 0
#define BLUE 1
#define RED 4
#define LIGHT_GRAY 7
#define DARK_GRAY 8
#define LIGHT_GREEN 10
#define LIGHT_RED 12
#define YELLOW 14
#define WHITE 15

/* A zone's own bytes: its colour, its lit colour, its label. */
#define ZONE_COLOUR 0
#define ZONE_LIT 1
#define ZONE_LABEL 2

/* The bar: a bounded window along the bottom, its EXIT zone and the lamp
 * (no zone: a touch there is a touch beside every button). */
#define BAR_TOP 168
#define LAMP_X1 8
#define LAMP_X2 31
#define LAMP_Y1 (BAR_TOP + 4)
#define LAMP_Y2 (BAR_TOP + 27)

static WINDOW_WITH_ZONES(4) drinks;
static WINDOW_WITH_ZONES(1) bar;

static char touched[160]; /* what was touched, for the end */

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

/* A filled rectangle, corners included, one row at a time into video
 * memory. */
static void Fill(x1, y1, x2, y2, colour)
int x1, y1, x2, y2, colour;
{
    static unsigned char row[WIDTH];
    FarAddress from;
    unsigned width = (unsigned)(x2 - x1 + 1);
    int y;

    memset(row, colour, width);
    from = FarAddressOf(row);
    for (y = y1; y <= y2; y++)
        VT_COPY_FAR(from.Segment, from.Offset, VIDEO_SEGMENT, (unsigned)y * WIDTH + (unsigned)x1, width);
}

/* Text through the video BIOS, on the 40 x 25 grid of 8 x 8 cells. */
static void Text(column, row, text, colour)
int column, row;
char *text;
int colour;
{
    for (; *text != '\0'; text++, column++) {
        Video(0x0200, 0, 0, ((unsigned)row << 8) | (unsigned)column);
        Video(0x0900 | (unsigned char)*text, (unsigned)colour, 1, 0);
    }
}

/* A zone's rectangle on the screen: a bounded window's zones are relative
 * to its origin. */
static void DrawZone(window, zone, lit)
WindowRecord *window;
ZoneRecord *zone;
int lit;
{
    int dx = 0, dy = 0;
    char *label = (char *)zone->AppBytes + ZONE_LABEL;

    if (window->KindFlags & WINDOW_BOUNDED) {
        dx = window->OriginX;
        dy = window->OriginY;
    }
    Fill(zone->X1 + dx, zone->Y1 + dy, zone->X2 + dx, zone->Y2 + dy, zone->AppBytes[lit ? ZONE_LIT : ZONE_COLOUR]);
    Text((zone->X1 + zone->X2 + 2 * dx) / 16 - (int)strlen(label) / 2, (zone->Y1 + zone->Y2 + 2 * dy) / 16, label,
         WHITE);
}

static void Lamp(colour)
int colour;
{
    Fill(LAMP_X1, LAMP_Y1, LAMP_X2, LAMP_Y2, colour);
}

static void SetZone(zone, x1, y1, x2, y2, colour, lit, label)
ZoneRecord *zone;
int x1, y1, x2, y2, colour, lit;
char *label;
{
    zone->X1 = x1;
    zone->Y1 = y1;
    zone->X2 = x2;
    zone->Y2 = y2;
    zone->AppBytes[ZONE_COLOUR] = (unsigned char)colour;
    zone->AppBytes[ZONE_LIT] = (unsigned char)lit;
    strcpy((char *)zone->AppBytes + ZONE_LABEL, label);
}

/* The window list: the drinks (unbounded, the whole screen, and its range
 * is the translation range: pixels), then the bar (bounded). */
static void BuildWindows()
{
    FillRange(&drinks.Window.Range, 0, WIDTH - 1, 0, 199, 0, 15);
    drinks.Window.ZoneCount = 4;
    SetZone(&drinks.Zones[0], 16, 40, 151, 95, BLUE, YELLOW, "COFFEE");
    SetZone(&drinks.Zones[1], 168, 40, 303, 95, BLUE, YELLOW, "TEA");
    SetZone(&drinks.Zones[2], 16, 104, 151, 159, BLUE, YELLOW, "JUICE");
    SetZone(&drinks.Zones[3], 168, 104, 303, 159, BLUE, YELLOW, "WATER");
    drinks.Window.Next = FarAddressOf(&bar.Window);

    bar.Window.KindFlags = WINDOW_BOUNDED;
    bar.Window.OriginX = 0;
    bar.Window.OriginY = BAR_TOP;
    bar.Window.Width = WIDTH;
    bar.Window.Height = 200 - BAR_TOP;
    bar.Window.ZoneCount = 1;
    SetZone(&bar.Zones[0], 248, 4, 311, 27, RED, LIGHT_RED, "EXIT");
    /* bar.Window.Next stays 0:0: the end of the list */
}

static void DrawScreen()
{
    int i;

    Video(0x0013, 0, 0, 0);
    Text(14, 1, "TOUCH KIOSK", WHITE);
    Text(13, 3, "Choose a drink", LIGHT_GRAY);
    for (i = 0; i < 4; i++) DrawZone(&drinks.Window, &drinks.Zones[i], 0);
    Fill(0, BAR_TOP, WIDTH - 1, 199, DARK_GRAY);
    DrawZone(&bar.Window, &bar.Zones[0], 0);
    Lamp(LIGHT_GRAY);
}

static void Note(what)
char *what;
{
    if (strlen(touched) + strlen(what) + 3 >= sizeof touched) return;
    if (touched[0] != '\0') strcat(touched, ", ");
    strcat(touched, what);
}

int main()
{
    WindowRecord *litWindow = NULL;
    ZoneRecord *lit = NULL;
    int window, zone, untouch, done = 0;

    ClearDriverVector();
    if (!DetectDriver()) {
        puts("VTDRVR not installed.");
        return 1;
    }
    CheckDriver();

    BuildWindows();
    DrawScreen();
    EnableDriver();
    /* First points and untouches, translated and looked up in the zones. */
    SetMode(MODE_BUFFERED | MODE_UNTOUCH | MODE_TRANSLATE | MODE_ZONES | MODE_NO_PRESSURE);
    SetWindowList(&drinks.Window);
    StartTouch();

    while (!done) {
        if (kbhit()) {
            getch();
            break;
        }
        if (!GetPoint(&window, &zone, &untouch)) continue;
        if (untouch) {
            if (lit != NULL) {
                DrawZone(litWindow, lit, 0);
                done = lit == &bar.Zones[0];
                lit = NULL;
            }
            Lamp(LIGHT_GRAY);
        } else if (zone < 0) {
            Lamp(LIGHT_RED);
            Note("none");
        } else {
            /* The window the driver stopped in, and its zone. */
            litWindow = IsLastWindow(&bar.Window) ? &bar.Window : &drinks.Window;
            lit = (ZoneRecord *)(litWindow + 1) + zone;
            DrawZone(litWindow, lit, 1);
            Lamp(LIGHT_GREEN);
            Note((char *)lit->AppBytes + ZONE_LABEL);
        }
    }

    DisableDriver(); /* the driver forgets the window list */
    Video(0x0003, 0, 0, 0);
    printf("Touched: %s\n", touched[0] != '\0' ? touched : "nothing");
    return 0;
}
