/* One call of the client library, chosen when the program is built
 * (-DCALL_name): the driver it finds sees the registers, and the program
 * prints what the library made of the answer on one line. The build makes
 * one program per function (sdk/CMakeLists.txt) and client_calls_test runs
 * each beside the native binding's same call. */
#include <stdio.h>

#include "vtclient.h"

/* Records the library passes by address, filled with values whose bytes
 * tell their place. */
static RangeRecord range = { -1, 2, -3, 4, -5, 6 };
static WINDOW_WITH_ZONES(1) window;
static struct PortHooks hooks;
static struct ControllerInfo controller;

/* Writes 40h + i into byte i of the record, so every byte shows its own offset: byte 3 holds 43h.
   A record passed by address can then be checked byte for byte against what the driver read. */
static void Fill(p, n)
unsigned char *p;
int n;
{
    int i;

    for (i = 0; i < n; i++) p[i] = (unsigned char)(0x40 + i);
}

/* Prints n 16-bit words as four hex digits each, separated by single spaces, all on one line. */
static void Words(p, n)
unsigned short *p;
int n;
{
    int i;

    for (i = 0; i < n; i++) printf("%s%04x", i ? " " : "", p[i]);
    printf("\n");
}

/* One line per GetPoint answer. It ends with LastWindow as segment:offset, so a later call that
   leaves LastWindow alone still shows the earlier value. */
static void Point(answer, x, y, untouch)
int answer, x, y, untouch;
{
    printf("%d %d %d %d %04x:%04x\n", answer, x, y, untouch, LastWindow.Segment, LastWindow.Offset);
}

int main()
{
    /* These start at zero, so each variable prints the same defined value whichever call the
       program was built for. */
    int answer, x = 0, y = 0, untouch = 0, z = 0;
    FarAddress routine;

    ClearDriverVector();
    if (!DetectDriver()) {
        puts("VTDRVR not installed.");
        return 1;
    }
    /* A far address whose segment and offset are easy to recognise in the registers the driver
       records for the user-routine calls. */
    routine.Segment = 0x1234;
    routine.Offset = 0x5678;
#if defined(CALL_GetInfo)
    /* Every field, in the order of the record. */
    GetInfo();
    {
        struct DriverInfo *i = &DriverInfo;
        /* All sixteen scalar fields go on one line, in record order; the two ranges and the far
           addresses follow on lines of their own. */
        printf("%04x %04x %04x %04x %04x %04x %04x %04x %04x %04x %04x %04x %04x %04x %04x %04x\n", i->ModelCode,
               i->VersionMajor, i->VersionMinor, i->Mode, i->BufferSize, i->WaitTime, i->BasePort, i->Irq,
               i->ComPort, i->BaudRate, i->DataBits, i->StopBits, i->Parity, i->Enabled, i->Started, i->Status);
        /* A range is six words, so casting its address prints the whole record as it lies in
           memory. */
        Words((unsigned short *)&i->CalibrationRange, 6);
        Words((unsigned short *)&i->TranslationRange, 6);
        printf("%04x:%04x %04x:%04x %04x\n", i->WindowList.Segment, i->WindowList.Offset, i->UserRoutine.Segment,
               i->UserRoutine.Offset, i->XYSwap);
    }
#elif defined(CALL_CheckDriver)
    CheckDriver();
    puts("passed");
#elif defined(CALL_EnableDriver)
    EnableDriver();
#elif defined(CALL_DisableDriver)
    /* The call's result is printed as four hex digits, as the native side formats it. */
    printf("%04x\n", DisableDriver());
#elif defined(CALL_StartTouch)
    StartTouch();
#elif defined(CALL_StopTouch)
    printf("%04x\n", StopTouch());
#elif defined(CALL_SetMode)
    SetMode(MODE_DISCARD_ONLY | MODE_NO_PRESSURE | MODE_ZONES | MODE_TRANSLATE | MODE_STREAM | MODE_UNTOUCH);
#elif defined(CALL_SetWaitTime)
    SetWaitTime(110);
#elif defined(CALL_PointReady)
    printf("%d\n", PointReady());
#elif defined(CALL_GetPoint)
    /* Twice: the second answer keeps SI and DI, so LastWindow stays. */
    answer = GetPoint(&x, &y, &untouch);
    Point(answer, x, y, untouch);
    answer = GetPoint(&x, &y, &untouch);
    Point(answer, x, y, untouch);
#elif defined(CALL_FlushPoints)
    FlushPoints();
#elif defined(CALL_CalibrateDelay)
    CalibrateDelay();
#elif defined(CALL_Delay)
    Delay(25);
#elif defined(CALL_SoundOn)
    SoundOn(440);
#elif defined(CALL_SoundOff)
    SoundOff();
#elif defined(CALL_SetRange)
    SetRange(SET_CALIBRATION_RANGE, &range);
    SetRange(SET_TRANSLATION_RANGE, &range);
#elif defined(CALL_SetRangeValues)
    SetRangeValues(SET_TRANSLATION_RANGE, 705, 3641, 3412, 841, -1, 255);
#elif defined(CALL_SetRangeOtherCode)
    /* Code 16 is neither of the range codes used above. The next line prints only if the call
       returns. */
    SetRangeValues(16, 0, 639, 0, 479, 0, 15);
    puts("not reached");
#elif defined(CALL_GetPressure)
    answer = GetPressure(&z);
    printf("%d %d\n", answer, z);
#elif defined(CALL_StuffKey)
    printf("%d\n", StuffKey(0x1C0D));
#elif defined(CALL_GetRangeFlags)
    printf("%04x\n", GetRangeFlags());
#elif defined(CALL_SetWindowList)
    /* The fill covers the window and its single zone. */
    Fill((unsigned char *)&window, sizeof window);
    SetWindowList(&window.Window);
    /* A second call with NULL follows, so both the record's bytes and the null case reach the
       driver. */
    SetWindowList(NULL);
#elif defined(CALL_SetUserRoutine)
    SetUserRoutine(&routine);
    SetUserRoutine(NULL);
#elif defined(CALL_GetInfoSize)
    printf("%u\n", GetInfoSize());
#elif defined(CALL_SetXYSwap)
    SetXYSwap(1);
    SetXYSwap(0);
#elif defined(CALL_SetPortHooks)
    Fill((unsigned char *)&hooks, sizeof hooks);
    SetPortHooks(&hooks);
    SetPortHooks(NULL);
#elif defined(CALL_GetTimeStamp)
    /* The time stamp is a long, so it is printed as eight hex digits. */
    printf("%08lx\n", GetTimeStamp());
#elif defined(CALL_AdjustUseCount)
    printf("%04x\n", AdjustUseCount(-1));
#elif defined(CALL_SetUserRoutineZ)
    printf("%d\n", SetUserRoutineZ(&routine));
#elif defined(CALL_GetControllerInfo)
    GetControllerInfo(&controller);
    /* The first ten words of the record come first, then single bytes picked from its named
       arrays. */
    Words((unsigned short *)&controller, 10);
    printf("%02x %02x %02x %c%c\n", controller.Identification[3], controller.SelfTest[0], controller.SelfTest[7],
           controller.Owner[0], controller.Owner[6]);
#else
#error "CALL_name: the function this program calls"
#endif
    /* The exit code is compared too, so every call that returns ends with 0. */
    return 0;
}
