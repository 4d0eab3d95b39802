/* VTCLIENT.C - the VTDRVR client library (see VTCLIENT.H).
 *
 * Every service goes through one register record and CallInterrupt, the
 * library's only use of the machine besides reading the interrupt vector
 * table and the driver's signature. Functions are defined in the old style
 * so that bcc compiles them without -ansi; VTCLIENT.H gives the prototypes
 * to every compiler that takes them.
 */
#include <stdio.h>
#include <stdlib.h>

#include "vtclient.h"

unsigned DriverVector;
struct DriverInfo DriverInfo;
FarAddress LastWindow;

/* The one channel to the driver: AX, BX, CX, DX, BP, SI, DI, DS, ES and the
 * flags (here the carry), in this order. It is kept from call to call, so a
 * service that leaves SI and DI alone hands back what they were loaded
 * with: GetPoint without a zone lookup keeps LastWindow as it was. */
struct RegisterRecord {
    unsigned AX, BX, CX, DX, BP, SI, DI, DS, ES, Flags;
};
static struct RegisterRecord RegisterRecord;

/* Issues software interrupt n with the record's registers and stores the
 * answer back into it. BP is not the compilers' to load through int86x; no
 * service reads it. */
static void CallInterrupt(n, r)
int n;
struct RegisterRecord *r;
{
    union REGS regs;
    struct SREGS segs;

    segread(&segs);
    regs.x.ax = r->AX;
    regs.x.bx = r->BX;
    regs.x.cx = r->CX;
    regs.x.dx = r->DX;
    regs.x.si = r->SI;
    regs.x.di = r->DI;
    segs.ds = r->DS;
    segs.es = r->ES;
    int86x(n, &regs, &regs, &segs);
    r->AX = regs.x.ax;
    r->BX = regs.x.bx;
    r->CX = regs.x.cx;
    r->DX = regs.x.dx;
    r->SI = regs.x.si;
    r->DI = regs.x.di;
    r->DS = segs.ds;
    r->ES = segs.es;
    r->Flags = regs.x.cflag ? 1 : 0;
}

/* A service with a value argument: AX = the code (AH 0), BX = the value. */
static struct RegisterRecord *Call(code, bx)
unsigned code;
unsigned bx;
{
    RegisterRecord.AX = code;
    RegisterRecord.BX = bx;
    CallInterrupt((int)DriverVector, &RegisterRecord);
    return &RegisterRecord;
}

/* A service with a pointer argument in DS:BX; NULL passes 0:0. */
static struct RegisterRecord *CallWith(code, p)
unsigned code;
void *p;
{
    FarAddress at;

    at.Segment = 0;
    at.Offset = 0;
    if (p != NULL) at = FarAddressOf(p);
    RegisterRecord.DS = at.Segment;
    return Call(code, at.Offset);
}

static struct RegisterRecord *CallWithFar(code, routine)
unsigned code;
FarAddress *routine;
{
    RegisterRecord.DS = routine != NULL ? routine->Segment : 0;
    return Call(code, routine != NULL ? routine->Offset : 0);
}

/* The program cannot go on with this driver: the line on standard output
 * (through the C library, so what the program printed before comes first)
 * and the exit code. */
static void Fail(line, code)
char *line;
int code;
{
    puts(line);
    exit(code);
}

#if VT_HAS_FAR
FarAddress FarAddressOf(p)
void *p;
{
    FarAddress at;
    void far *f = (void far *)p;

    at.Segment = FP_SEG(f);
    at.Offset = FP_OFF(f);
    return at;
}
#else
/* Without far pointers all data is near, in DS. */
FarAddress FarAddressOf(p)
void *p;
{
    static unsigned dataSegment;
    struct SREGS segs;
    FarAddress at;

    if (dataSegment == 0) {
        segread(&segs);
        dataSegment = segs.ds;
    }
    at.Segment = dataSegment;
    at.Offset = (unsigned)p;
    return at;
}
#endif

void FillRange(range, xLow, xHigh, yLow, yHigh, zLow, zHigh)
RangeRecord *range;
int xLow, xHigh, yLow, yHigh, zLow, zHigh;
{
    range->XLow = xLow;
    range->XHigh = xHigh;
    range->YLow = yLow;
    range->YHigh = yHigh;
    range->ZLow = zLow;
    range->ZHigh = zHigh;
}

int IsLastWindow(window)
WindowRecord *window;
{
    FarAddress at;

    at = FarAddressOf(window);
    return at.Segment == LastWindow.Segment && at.Offset == LastWindow.Offset;
}

/* ---- Finding the driver --------------------------------------------------- */

void ClearDriverVector()
{
    DriverVector = 0;
}

/* The six bytes two after the entry of interrupt n, through the vector as
 * the table holds it (offset word first). A null vector is not refused: its
 * bytes are compared like any others. */
int DriverAt(n)
int n;
{
    static char signature[] = "VTDRVR";
    unsigned short vector[2];
    char bytes[6];
    FarAddress to;
    int i;

    to = FarAddressOf(vector);
    VT_COPY_FAR(0, (unsigned)(4 * (n & 0xFF)), to.Segment, to.Offset, 4);
    to = FarAddressOf(bytes);
    VT_COPY_FAR(vector[1], (unsigned)(vector[0] + 2), to.Segment, to.Offset, 6);
    for (i = 0; i < 6; i++)
        if (bytes[i] != signature[i]) return 0;
    return 1;
}

int DetectDriver()
{
    int n;

    for (n = 0x60; n <= 0x66; n++) {
        if (DriverAt(n)) {
            DriverVector = n;
            return 1;
        }
    }
    return 0;
}

/* ---- Services --------------------------------------------------------------- */

void GetInfo()
{
    CallWith(0, &DriverInfo);
}

void CheckDriver()
{
    RangeRecord *r = &DriverInfo.CalibrationRange;

    GetInfo();
    if (10L * DriverInfo.VersionMajor + DriverInfo.VersionMinor < 16)
        Fail("VTDRVR not version 1.6 or later.", 2);
    /* The X and Y words summed as the driver's 16-bit words sum. */
    if ((((unsigned)r->XLow + (unsigned)r->XHigh + (unsigned)r->YLow + (unsigned)r->YHigh) & 0xFFFFu) == 0)
        Fail("VTDRVR not calibrated.", 3);
}

void EnableDriver()
{
    Call(1, 0);
}

unsigned DisableDriver()
{
    return Call(2, 0)->AX;
}

void StartTouch()
{
    Call(3, 0);
}

unsigned StopTouch()
{
    return Call(4, 0)->AX;
}

void SetMode(mode)
unsigned mode;
{
    Call(5, mode);
}

void SetWaitTime(milliseconds)
unsigned milliseconds;
{
    Call(6, milliseconds);
}

int PointReady()
{
    return Call(7, 0)->AX != 0;
}

/* X, Y and the untouch flag take the driver's output words whatever it
 * answers; LastWindow takes SI:DI (segment from SI, offset from DI). */
int GetPoint(x, y, untouch)
int *x;
int *y;
int *untouch;
{
    struct RegisterRecord *r = Call(8, 0);

    *x = (int)r->BX;
    *y = (int)r->CX;
    *untouch = r->DX != 0;
    LastWindow.Segment = r->SI;
    LastWindow.Offset = r->DI;
    return r->AX != 0;
}

void FlushPoints()
{
    Call(9, 0);
}

void CalibrateDelay()
{
    Call(10, 0);
}

void Delay(milliseconds)
unsigned milliseconds;
{
    Call(11, milliseconds);
}

void SoundOn(hertz)
unsigned hertz;
{
    Call(12, hertz);
}

void SoundOff()
{
    Call(13, 0);
}

void SetRange(code, range)
unsigned code;
RangeRecord *range;
{
    if (code < SET_CALIBRATION_RANGE || code > SET_TRANSLATION_RANGE) Fail("Illegal SetRange Argument", 5);
    CallWith(code, range);
}

void SetRangeValues(code, xLow, xHigh, yLow, yHigh, zLow, zHigh)
unsigned code;
int xLow, xHigh, yLow, yHigh, zLow, zHigh;
{
    static RangeRecord range;

    FillRange(&range, xLow, xHigh, yLow, yHigh, zLow, zHigh);
    SetRange(code, &range);
}

int GetPressure(z)
int *z;
{
    struct RegisterRecord *r = Call(16, 0);

    *z = (int)r->BX;
    return r->AX != 0;
}

int StuffKey(key)
unsigned key;
{
    return Call(17, key)->AX != 0;
}

unsigned GetRangeFlags()
{
    return Call(18, 0)->AX;
}

void SetWindowList(first)
WindowRecord *first;
{
    CallWith(19, first);
}

void SetUserRoutine(routine)
FarAddress *routine;
{
    CallWithFar(20, routine);
}

unsigned GetInfoSize()
{
    return Call(21, 0)->AX;
}

void SetXYSwap(swap)
int swap;
{
    Call(22, swap ? 1 : 0);
}

void SetPortHooks(hooks)
struct PortHooks *hooks;
{
    CallWith(23, hooks);
}

unsigned long GetTimeStamp()
{
    struct RegisterRecord *r = Call(24, 0);

    return ((unsigned long)r->BX << 16) | r->CX;
}

unsigned AdjustUseCount(change)
int change;
{
    return Call(25, (unsigned)change)->AX;
}

int SetUserRoutineZ(routine)
FarAddress *routine;
{
    return (int)CallWithFar(26, routine)->AX;
}

void GetControllerInfo(info)
struct ControllerInfo *info;
{
    CallWith(27, info);
}

#if VT_USER_BRIDGE
/* ---- A C function as the user routine ---------------------------------------
 *
 * The driver far-calls its user routine from the controller interrupt with
 * DS = the driver's data and SS:SP wherever the interrupt found them (the
 * foreground program, DOS, the BIOS). A C function needs the program's DS,
 * and SS = DS for the addresses of its locals. The bridge below is that far
 * entry: it takes the program's data segment from the word in front of it
 * (written there by UserFunctionEntry), switches to a stack of its own in
 * the program's data, calls UserDispatch with the driver's interrupt (DX)
 * and puts everything back. The driver sends the end of interrupt only
 * after the routine returns, so the routine is not entered twice; the busy
 * word still turns a nested call away. */

#define VT_USER_STACK 512 /* also in the bridge's "mov sp" */

static UserFunction userFunction;
static unsigned busy, savedSS, savedSP;
static unsigned char userStack[VT_USER_STACK];
static FarAddress userEntry;

static void UserBridge(); /* the far entry, in the #asm block below */

/* Runs the program's function inside the driver's interrupt. The main
 * program may be anywhere in a library call, so the register record,
 * DriverVector and LastWindow are the main program's again afterwards; the
 * function's calls go to the interrupt the driver named. */
static void UserDispatch(interrupt)
unsigned interrupt;
{
    struct RegisterRecord record;
    unsigned vector;
    FarAddress window;

    record = RegisterRecord;
    vector = DriverVector;
    window = LastWindow;
    DriverVector = interrupt & 0xFF;
    if (userFunction != NULL) userFunction();
    RegisterRecord = record;
    DriverVector = vector;
    LastWindow = window;
}

FarAddress *UserFunctionEntry(function)
UserFunction function;
{
    struct SREGS segs;
    FarAddress from;

    userFunction = function;
    segread(&segs);
    from = FarAddressOf(&segs.ds);
    userEntry.Segment = segs.cs;
    userEntry.Offset = (unsigned)UserBridge;
    VT_COPY_FAR(from.Segment, from.Offset, userEntry.Segment, userEntry.Offset - 2, 2);
    return &userEntry;
}

void SetUserFunction(function)
UserFunction function;
{
    SetUserRoutine(function != NULL ? UserFunctionEntry(function) : NULL);
}

#asm
  .text
  .word 0                 ! the data segment of the program, from UserFunctionEntry
_UserBridge:
  push ds
  push es
  seg cs
  mov ax,[_UserBridge-2]
  mov ds,ax
  mov es,ax
  cld
  mov bx,[_busy]
  test bx,bx
  jnz vt_bridge_busy
  inc bx
  mov [_busy],bx
  mov [_savedSS],ss
  mov [_savedSP],sp
  mov ss,ax                ! interrupts wait for the next instruction
  mov sp,#_userStack+512
  push dx                  ! UserDispatch(interrupt)
  call _UserDispatch
  mov ss,[_savedSS]
  mov sp,[_savedSP]
  xor bx,bx
  mov [_busy],bx
vt_bridge_busy:
  pop es
  pop ds
  retf
#endasm
#endif
