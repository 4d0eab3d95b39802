/* VTCLIENT.H - the VTDRVR client library: how a DOS program in C finds the
 * resident touch driver and calls its services.
 *
 * The driver serves one software interrupt (65h unless it was installed
 * with -i). Its entry starts with a short jump and the six bytes "VTDRVR",
 * which DetectDriver looks for two bytes after the entry of interrupts 60h
 * to 66h. Every service is that interrupt with the service code in AX, a
 * value or a pointer's offset in BX and a pointer's segment in DS; answers
 * come back in AX, BX, CX, DX and, after a zone lookup, SI:DI. This library
 * keeps one register record for those calls and one function per service.
 *
 * A typical program:
 *
 *     ClearDriverVector();
 *     if (!DetectDriver()) { puts("VTDRVR not installed."); return 1; }
 *     CheckDriver();                    (ends the program on an old or
 *                                        uncalibrated driver)
 *     EnableDriver();
 *     SetMode(MODE_UNTOUCH | MODE_TRANSLATE);
 *     SetRangeValues(SET_TRANSLATION_RANGE, 1, 80, 1, 25, 0, 15);
 *     StartTouch();
 *     while (...) if (GetPoint(&x, &y, &untouch)) ...
 *     DisableDriver();                  (always, before the program ends:
 *                                        the driver forgets its window
 *                                        list and user routine)
 *
 * Build with the compiler's DOS library, e.g. `bcc -Md prog.c vtclient.c
 * -o PROG.COM`; VTCOMPAT.H names the compilers this is written for and what
 * it assumes, and docs/sdk.md in the kit's source lists every function with
 * its service code and answer.
 */
#ifndef VTCLIENT_H
#define VTCLIENT_H

#include "vtcompat.h"

/* ---- Mode word bits (SetMode) ---------------------------------------- */
#define MODE_BUFFERED      0x0001 /* every buffered entry, in order; else only the newest */
#define MODE_UNTOUCH       0x0002 /* untouch reports are delivered */
#define MODE_STREAM        0x0004 /* every point of a touch; else only its first */
#define MODE_TRANSLATE     0x0008 /* points translated into the translation range */
#define MODE_ZONES         0x0010 /* translated points looked up in the window list */
#define MODE_ZONES_ONLY    0x0020 /* with zones: nothing outside every zone */
#define MODE_ZONE_CHANGES  0x0040 /* with zones: a stream point only when window or zone changes */
#define MODE_NO_PRESSURE   0x0080 /* Z reported as the translation range's ZHigh */
#define MODE_NO_FLUSH_WAIT 0x0100 /* flushing does not wait for the screen to fall quiet */
#define MODE_DISCARD_ONLY  0x8000 /* SetMode only: drop buffered entries instead of a flush */

/* ---- Status bits (DisableDriver, StopTouch, DriverInfo.Status) -------- */
#define STATUS_OVERFLOW 0x01 /* a packet arrived while the buffer was full */
#define STATUS_OVERRUN  0x02 /* UART overrun */
#define STATUS_PARITY   0x04 /* UART parity error */
#define STATUS_FRAMING  0x08 /* UART framing error */
#define STATUS_BREAK    0x10 /* UART break */
#define STATUS_SYNC     0x20 /* a byte did not fit the packet format */

/* ---- Range codes (SetRange, SetRangeValues) ---------------------------- */
#define SET_CALIBRATION_RANGE 14 /* controller units at the screen's edges */
#define SET_TRANSLATION_RANGE 15 /* the units the program wants */

/* Window and zone flags. */
#define WINDOW_DISABLED 0x01 /* WindowRecord.Flags: skipped by the search */
#define WINDOW_BOUNDED  0x80 /* WindowRecord.KindFlags: zones relative to the origin */
#define ZONE_DISABLED   0x01 /* ZoneRecord.Flags */

/* ---- Records, byte for byte as the driver reads and writes them ------- */

/* A far address: offset word, then segment word. 0:0 is none. */
typedef struct FarAddress {
    unsigned short Offset;
    unsigned short Segment;
} FarAddress;

/* A calibration or translation range: six signed words. A low value above
 * its high value reverses the axis. */
typedef struct RangeRecord {
    short XLow, XHigh, YLow, YHigh, ZLow, ZHigh;
} RangeRecord;

/* The driver's information block (66 bytes), filled by GetInfo. */
struct DriverInfo {
    unsigned short ModelCode;    /* 00h controller model code */
    unsigned short VersionMajor; /* 02h */
    unsigned short VersionMinor; /* 04h */
    unsigned short Mode;         /* 06h mode word */
    unsigned short BufferSize;   /* 08h ring buffer entries */
    unsigned short WaitTime;     /* 0Ah untouch wait, milliseconds */
    unsigned short BasePort;     /* 0Ch UART or card base */
    unsigned short Irq;          /* 0Eh */
    unsigned short ComPort;      /* 10h 1-4; 0 outside port module; FFFFh bus */
    unsigned short BaudRate;     /* 12h */
    unsigned short DataBits;     /* 14h */
    unsigned short StopBits;     /* 16h */
    unsigned short Parity;       /* 18h 'N' */
    unsigned short Enabled;      /* 1Ah */
    unsigned short Started;      /* 1Ch */
    unsigned short Status;       /* 1Eh status bits */
    RangeRecord CalibrationRange; /* 20h */
    RangeRecord TranslationRange; /* 2Ch */
    FarAddress WindowList;       /* 38h */
    FarAddress UserRoutine;      /* 3Ch */
    unsigned short XYSwap;       /* 40h */
};

/* The controller's identification and self-test block (20 bytes). */
struct ControllerInfo {
    unsigned char Identification[4]; /* revision nibbles or numbers */
    unsigned char SelfTest[8];       /* any non-zero byte: a self-test failed */
    unsigned char Owner[7];          /* owner text, not terminated */
    unsigned char Reserved;
};

/* A touch zone: an inclusive rectangle (40 bytes). Bytes 9 to 39 are the
 * program's own: a label, a value, whatever it finds in a zone it hit. */
typedef struct ZoneRecord {
    short X1, X2, Y1, Y2;        /* 00h */
    unsigned char Flags;         /* 08h ZONE_DISABLED */
    unsigned char AppBytes[31];  /* 09h the program's */
} ZoneRecord;

/* A window of the window list: a 42-byte header that its zones follow
 * directly (WINDOW_WITH_ZONES). The driver reads the list and writes the
 * last looked-up point into the window its search stopped at. */
typedef struct WindowRecord {
    unsigned short AppWord;      /* 00h the program's */
    unsigned char Flags;         /* 02h WINDOW_DISABLED */
    unsigned char KindFlags;     /* 03h WINDOW_BOUNDED; other bits the program's */
    FarAddress Next;             /* 04h the next window; 0:0 ends the list */
    unsigned char AppBytes[4];   /* 08h the program's */
    RangeRecord Range;           /* 0Ch SetWindowList installs the first window's */
    short OriginX, OriginY;      /* 18h bounded windows */
    short Width, Height;         /* 1Ch bounded windows */
    short PointX, PointY, PointZ; /* 20h written by the driver: the point */
    unsigned short Untouch;      /* 26h written by the driver: 1 for an untouch */
    short ZoneCount;             /* 28h zones that follow */
} WindowRecord;

/* A window and its zones as one object: `static WINDOW_WITH_ZONES(4) menu;`
 * then menu.Window and menu.Zones[0..3]. */
#define WINDOW_WITH_ZONES(n) struct { WindowRecord Window; ZoneRecord Zones[n]; }

/* The record an outside port module hands to SetPortHooks (32 bytes). */
struct PortHooks {
    FarAddress Enable, Disable, Start, Stop; /* 00h routines the driver calls */
    unsigned char Unused[4];                 /* 10h */
    unsigned short BasePort;                 /* 14h */
    unsigned char Irq;                       /* 16h */
    unsigned char Pad;                       /* 17h */
    FarAddress ByteCall;                     /* 18h filled by the driver */
    FarAddress ByteInterrupt;                /* 1Ch filled by the driver */
};

/* The layouts above are the driver's, whatever the compiler: sizes and
 * offsets checked at compile time. */
VT_CHECK(vt_far_size, sizeof(FarAddress) == 4);
VT_CHECK(vt_range_size, sizeof(RangeRecord) == 12);
VT_CHECK(vt_range_zhigh, VT_OFFSETOF(RangeRecord, ZHigh) == 0x0A);
VT_CHECK(vt_info_size, sizeof(struct DriverInfo) == 66);
VT_CHECK(vt_info_status, VT_OFFSETOF(struct DriverInfo, Status) == 0x1E);
VT_CHECK(vt_info_calibration, VT_OFFSETOF(struct DriverInfo, CalibrationRange) == 0x20);
VT_CHECK(vt_info_translation, VT_OFFSETOF(struct DriverInfo, TranslationRange) == 0x2C);
VT_CHECK(vt_info_window_list, VT_OFFSETOF(struct DriverInfo, WindowList) == 0x38);
VT_CHECK(vt_info_user_routine, VT_OFFSETOF(struct DriverInfo, UserRoutine) == 0x3C);
VT_CHECK(vt_info_swap, VT_OFFSETOF(struct DriverInfo, XYSwap) == 0x40);
VT_CHECK(vt_controller_size, sizeof(struct ControllerInfo) == 20);
VT_CHECK(vt_controller_owner, VT_OFFSETOF(struct ControllerInfo, Owner) == 12);
VT_CHECK(vt_zone_size, sizeof(ZoneRecord) == 40);
VT_CHECK(vt_zone_flags, VT_OFFSETOF(ZoneRecord, Flags) == 8);
VT_CHECK(vt_zone_app, VT_OFFSETOF(ZoneRecord, AppBytes) == 9);
VT_CHECK(vt_window_size, sizeof(WindowRecord) == 42);
VT_CHECK(vt_window_flags, VT_OFFSETOF(WindowRecord, Flags) == 0x02);
VT_CHECK(vt_window_kind, VT_OFFSETOF(WindowRecord, KindFlags) == 0x03);
VT_CHECK(vt_window_next, VT_OFFSETOF(WindowRecord, Next) == 0x04);
VT_CHECK(vt_window_app, VT_OFFSETOF(WindowRecord, AppBytes) == 0x08);
VT_CHECK(vt_window_range, VT_OFFSETOF(WindowRecord, Range) == 0x0C);
VT_CHECK(vt_window_origin, VT_OFFSETOF(WindowRecord, OriginX) == 0x18);
VT_CHECK(vt_window_width, VT_OFFSETOF(WindowRecord, Width) == 0x1C);
VT_CHECK(vt_window_point, VT_OFFSETOF(WindowRecord, PointX) == 0x20);
VT_CHECK(vt_window_untouch, VT_OFFSETOF(WindowRecord, Untouch) == 0x26);
VT_CHECK(vt_window_zone_count, VT_OFFSETOF(WindowRecord, ZoneCount) == 0x28);
typedef WINDOW_WITH_ZONES(1) VtWindowOfOne;
VT_CHECK(vt_window_zones, VT_OFFSETOF(VtWindowOfOne, Zones) == 42 && sizeof(VtWindowOfOne) == 82);
VT_CHECK(vt_hooks_size, sizeof(struct PortHooks) == 32);
VT_CHECK(vt_hooks_base, VT_OFFSETOF(struct PortHooks, BasePort) == 0x14);
VT_CHECK(vt_hooks_irq, VT_OFFSETOF(struct PortHooks, Irq) == 0x16);
VT_CHECK(vt_hooks_byte_call, VT_OFFSETOF(struct PortHooks, ByteCall) == 0x18);

/* ---- The library's state ----------------------------------------------- */
extern unsigned DriverVector;            /* the driver's interrupt; 0 = not found */
extern struct DriverInfo DriverInfo;     /* what GetInfo last fetched */
extern FarAddress LastWindow;            /* the window the last GetPoint reported */

/* ---- Finding the driver ------------------------------------------------- */
void ClearDriverVector VT_P((void));     /* DriverVector := 0 */
int DriverAt VT_P((int n));              /* "VTDRVR" at (vector n) + 2 */
int DetectDriver VT_P((void));           /* first of 60h..66h into DriverVector */

/* ---- One function per service (code in brackets) ------------------------ */
void GetInfo VT_P((void));               /* [0] into DriverInfo */
void CheckDriver VT_P((void));           /* [0] ends the program: exit 2 older than 1.6, 3 not calibrated */
void EnableDriver VT_P((void));          /* [1] */
unsigned DisableDriver VT_P((void));     /* [2] status bits before the reset */
void StartTouch VT_P((void));            /* [3] */
unsigned StopTouch VT_P((void));         /* [4] status bits */
void SetMode VT_P((unsigned mode));      /* [5] */
void SetWaitTime VT_P((unsigned milliseconds)); /* [6] 0-500 */
int PointReady VT_P((void));             /* [7] non-zero: a point waits */
int GetPoint VT_P((int *x, int *y, int *untouch)); /* [8] non-zero: something delivered */
void FlushPoints VT_P((void));           /* [9] */
void CalibrateDelay VT_P((void));        /* [10] */
void Delay VT_P((unsigned milliseconds)); /* [11] */
void SoundOn VT_P((unsigned hertz));     /* [12] */
void SoundOff VT_P((void));              /* [13] */
void SetRange VT_P((unsigned code, RangeRecord *range)); /* [14 or 15] other codes end the program, exit 5 */
void SetRangeValues VT_P((unsigned code, int xLow, int xHigh, int yLow, int yHigh, int zLow, int zHigh));
int GetPressure VT_P((int *z));          /* [16] non-zero: pressure is measured */
int StuffKey VT_P((unsigned key));       /* [17] scan code high, character low; non-zero: stored */
unsigned GetRangeFlags VT_P((void));     /* [18] out-of-range bits of the last point */
void SetWindowList VT_P((WindowRecord *first)); /* [19] NULL: none */
void SetUserRoutine VT_P((FarAddress *routine)); /* [20] a far routine; NULL: none */
unsigned GetInfoSize VT_P((void));       /* [21] 66 */
void SetXYSwap VT_P((int swap));         /* [22] */
void SetPortHooks VT_P((struct PortHooks *hooks)); /* [23] NULL: the driver's own */
unsigned long GetTimeStamp VT_P((void)); /* [24] ticks of the last entry taken */
unsigned AdjustUseCount VT_P((int change)); /* [25] the new count */
int SetUserRoutineZ VT_P((FarAddress *routine)); /* [26] the zero-pressure-untouch flag */
void GetControllerInfo VT_P((struct ControllerInfo *info)); /* [27] */

/* ---- Helpers -------------------------------------------------------------- */
/* A range record's six words, in this order (a window's Range, say). */
void FillRange VT_P((RangeRecord *range, int xLow, int xHigh, int yLow, int yHigh, int zLow, int zHigh));
/* The far address of the program's own data at `p`. */
FarAddress FarAddressOf VT_P((void *p));
/* Non-zero when LastWindow names `window`. */
int IsLastWindow VT_P((WindowRecord *window));

/* The user routine. The driver far-calls it from its controller interrupt
 * after each packet it stores, with DX = its interrupt number and DS = its
 * own data, interrupts enabled; the routine may use any register, must
 * load its own DS (and a stack in its own data if it is C), and returns
 * with RETF. Inside it a program may ask the driver for the point (once per
 * call: one packet, one GetPoint) and change its own variables, and do
 * nothing else: no DOS or C library call (DOS may be what the interrupt
 * interrupted), no GetInfo or CheckDriver. SetUserRoutine takes the far
 * address of such a routine; with bcc a C function can be one: */
#if VT_USER_BRIDGE
typedef void (*UserFunction) VT_P((void));
/* The far address of the library's bridge, which gives `function` the
 * program's DS and a stack of its own and keeps the library's state (the
 * register record, DriverVector, LastWindow) for the main program. For
 * SetUserRoutine or SetUserRoutineZ. */
FarAddress *UserFunctionEntry VT_P((UserFunction function));
/* SetUserRoutine(UserFunctionEntry(function)); NULL: none. */
void SetUserFunction VT_P((UserFunction function));
#endif

#endif /* VTCLIENT_H */
