/* VTCOMPAT.H - what the VTDRVR client library needs from a DOS C compiler.
 *
 * Written for 16-bit DOS C compilers:
 *   bcc (dev86, as Debian packages it: `bcc -Md prog.c vtclient.c -o PROG.COM`,
 *       with or without -ansi), which builds .COM programs;
 *   Turbo C 2.0 and Turbo C++/Borland C++ 1.0 to 3.1;
 *   Microsoft C 5.1 to 7.0 and QuickC;
 *   Watcom C 9 to 11 and Open Watcom;
 *   Pacific C.
 * Only bcc is tried by the kit's own build; the others are written to from
 * their documented run-time libraries: int86x and segread with union REGS
 * (.x.ax to .x.di, .x.cflag) and struct SREGS (es, cs, ss, ds) from <dos.h>,
 * movedata(srcseg, srcoff, dstseg, dstoff, count), the far keyword and
 * FP_SEG/FP_OFF. A compiler that lacks one of these defines the macro below
 * that stands for it before including vtclient.h.
 *
 * What the library assumes:
 *   - real mode: a far address is a segment and an offset, and an
 *     interrupt vector is the far address at 0000:(4 x n);
 *   - int and short are 16 bits, long is 32 bits;
 *   - structures are laid out in declaration order, packed on byte or word
 *     boundaries (every field of the driver's records sits on an offset
 *     either packing keeps, and vtclient.h checks each one at compile time);
 *   - the records handed to the driver are in the program's data, which a
 *     near pointer reaches through DS (tiny and small models) or a far
 *     pointer names itself (compact and large models, through FP_SEG);
 *   - with bcc, a C function can be the driver's user routine through the
 *     library's bridge (VT_USER_BRIDGE); bcc's .COM programs keep code and
 *     data in separate segments (CS is the program's prefix, DS = SS the
 *     data), which the bridge knows.
 */
#ifndef VTCOMPAT_H
#define VTCOMPAT_H

#include <dos.h>
#include <stddef.h>
#include <string.h> /* movedata, in most of these libraries */

/* Prototypes: bcc without -ansi is a K&R compiler; every other compiler
 * listed takes ANSI prototypes. The library's own definitions are written
 * in the old style, which every C compiler accepts. */
#if defined(__BCC__) && !defined(__STDC__)
#define VT_P(args) ()
#else
#define VT_P(args) args
#endif

/* A compile-time check: a declaration that does not compile when `cond` is
 * false. The negative array size is the C89 form; bcc accepts a negative
 * array size silently but refuses a negative bit-field width. */
#ifdef __BCC__
#define VT_CHECK(name, cond) struct name { unsigned int name##_holds : (cond) ? 1 : -1; }
#else
#define VT_CHECK(name, cond) typedef char name[(cond) ? 1 : -1]
#endif

/* Where a field lies in a structure: the C library's offsetof, or where
 * <stddef.h> has none (bcc's) the classic form, which the compilers of the
 * era fold to a constant. */
#ifdef offsetof
#define VT_OFFSETOF(type, field) offsetof(type, field)
#else
#define VT_OFFSETOF(type, field) ((unsigned)&((type *)0)->field)
#endif

#ifdef __BCC__
/* bcc's library has these, but its headers do not declare them. */
int int86();
int int86x();
void segread();
void __movedata();
#define VT_HAS_FAR 0
#else
#define VT_HAS_FAR 1
#endif

/* Copies `count` bytes between far addresses given as segment and offset. */
#ifndef VT_COPY_FAR
#define VT_COPY_FAR(srcseg, srcoff, dstseg, dstoff, count) movedata(srcseg, srcoff, dstseg, dstoff, count)
#endif

/* A C function as the driver's user routine needs a far entry that loads
 * the program's own data segment and stack: the library writes that bridge
 * in bcc's inline assembler. With another compiler VT_USER_BRIDGE is 0 and
 * the program registers a far routine of the compiler's own making with
 * SetUserRoutine (vtclient.h says what that routine must do). */
#ifdef __BCC__
#define VT_USER_BRIDGE 1
#else
#define VT_USER_BRIDGE 0
#endif

#endif /* VTCOMPAT_H */
