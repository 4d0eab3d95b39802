; FAREXE.EXE: an MZ executable of three segments (two of code, one of
; data) and a stack in its minimum allocation. The segment numbers in its
; far calls, its far pointer and its segment loads are relocations: only
; after DOS has added the load segment do they reach the right code and
; data. It ends with exit code 3.
%include "dos.mac"

%define para(size) (((size) + 15) >> 4)
CODE1_PARA equ 0
CODE2_PARA equ para(code1_end - code1_begin)
DATA_PARA  equ CODE2_PARA + para(code2_end - code2_begin)
STACK_PARA equ DATA_PARA + para(data_end - data_begin)
IMAGE_BYTES equ (STACK_PARA << 4)
HEADER_BYTES equ header_end - header_begin
FILE_BYTES equ HEADER_BYTES + IMAGE_BYTES

section header start=0
header_begin:
        db 'MZ'
        dw FILE_BYTES % 512             ; bytes in the last page
        dw (FILE_BYTES + 511) / 512     ; pages
        dw (relocations_end - relocations) / 4
        dw HEADER_BYTES / 16
        dw 20h                          ; minimum allocation: the stack
        dw 0FFFFh                       ; maximum allocation
        dw STACK_PARA                   ; SS
        dw 200h                         ; SP
        dw 0                            ; checksum
        dw start                        ; IP
        dw CODE1_PARA                   ; CS
        dw relocations - header_begin
        dw 0                            ; overlay
relocations:
        dw fix_data, CODE1_PARA
        dw fix_call1, CODE1_PARA
        dw fix_call2, CODE1_PARA
        dw fix_pointer, DATA_PARA
relocations_end:
        align 16, db 0
header_end:

section code1 follows=header align=16 vstart=0
code1_begin:
start:  db 0B8h                         ; mov ax, DATA
fix_data: dw DATA_PARA
        mov ds, ax
        print hello

        db 9Ah                          ; call CODE2:greet
        dw greet
fix_call1: dw CODE2_PARA

        mov ax, 6                       ; call CODE2:triple, returning 3 * 6
        db 9Ah
        dw triple
fix_call2: dw CODE2_PARA
        cmp ax, 18
        jne .bad

        call far [far_square]           ; through a far pointer in the data
        cmp ax, 324
        jne .bad

        mov ax, ss                      ; the stack is the allocation after the data
        mov bx, ds
        sub ax, bx
        cmp ax, STACK_PARA - DATA_PARA
        jne .bad
        print done
        exit 3
.bad:   print wrong
        exit 1

%include "dos.inc"
        align 16, db 0
code1_end:

section code2 follows=code1 align=16 vstart=0
code2_begin:
greet:  push ds
        mov ax, cs                      ; the data follows this segment
        add ax, DATA_PARA - CODE2_PARA
        mov ds, ax
        print from_far
        pop ds
        retf
triple: mov bx, ax
        add ax, bx
        add ax, bx
        retf
square: mul ax
        retf
        align 16, db 0
code2_end:

section data follows=code2 align=16 vstart=0
data_begin:
hello:    db 'EXE started', 13, 10, '$'
from_far: db 'Far call into the second code segment', 13, 10, '$'
done:     db 'Far calls and relocations all right', 13, 10, '$'
wrong:    db 'A relocation went wrong', 13, 10, '$'
far_square: dw square
fix_pointer: dw CODE2_PARA
        align 16, db 0
data_end:
