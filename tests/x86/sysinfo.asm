; SYSINFO.COM: the DOS system calls real programs make, as a table of
; cases: the registers going in (DS = ES = this segment), and what AX, BX,
; CX and DX hold after INT 21h under a mask, and the carry flag (2: a
; function that leaves it as it was). A case
; that differs prints its name; the exit code counts them. Drives C: and
; D: are there, A: is the empty diskette drive, Z: is not there.
        org 100h
%include "dos.mac"

%macro case 16                  ; name, AX, BX, CX, DX, SI, DI in; AX, BX, CX, DX as value/mask pairs out; CF
        dw %2, %3, %4, %5, %6, %7
        dw %8, %9, %10, %11, %12, %13, %14, %15
        db %16
        dw %1
%endmacro
CASE_SIZE equ 12 + 16 + 1 + 2

        mov si, cases
.next:  cmp si, cases_end
        jae .done
        push si
        mov ax, [si]
        mov bx, [si + 2]
        mov cx, [si + 4]
        mov dx, [si + 6]
        mov di, [si + 10]
        mov si, [si + 8]
        push ds                         ; some calls answer in DS:BX or DS:SI
        int 21h
        pop ds
        pop si
        pushf
        push dx
        push cx
        push bx
        push ax
        mov bp, sp
        xor bx, bx                      ; the expectation: value, mask
        xor di, di                      ; the register: AX, BX, CX, DX
.reg:   mov ax, [bp + di]
        and ax, [si + bx + 14]
        cmp ax, [si + bx + 12]
        jne .wrong
        add bx, 4
        add di, 2
        cmp di, 8
        jb .reg
        mov al, [si + 28]
        cmp al, 2                       ; a function that leaves the carry flag alone
        je .right
        mov ax, [bp + 8]                ; the flags
        and al, 1
        cmp al, [si + 28]
        je .right
.wrong: mov dx, [si + 29]
        call fail
.right: add sp, 10
        add si, CASE_SIZE
        jmp .next
.done:
        ; INT 2Fh's installation checks: nothing of the print spooler's,
        ; the XMS driver's or a DPMI host's is there.
        mov ax, 0100h
        int 2Fh
        expect al, 0, no_spooler
        mov ax, 4300h
        int 2Fh
        expect al, 0, no_xms
        mov ax, 1687h
        int 2Fh
        expect ax, 1687h, no_dpmi
        ; The country's case-map routine, a far call.
        mov ax, 0084h
        call far [country + 12h]
        expect al, 8Eh, case_map
        jmp finish

;        name          AX     BX     CX      DX       SI      DI        AX out         BX out         CX out         DX out         CF
cases:
    case t_switch,    3700h, 0,     0,      0,       0,      0,        0000h, 00FFh,  0, 0,          0, 0,          '/', 00FFh,    2
    case t_parse,     2901h, 0,     0,      0,       name1,  fcb,      0000h, 00FFh,  0, 0,          0, 0,          0, 0,          2
    case t_parse_bad, 2900h, 0,     0,      0,       name2,  fcb,      00FFh, 00FFh,  0, 0,          0, 0,          0, 0,          2
    case t_parse_wild,2900h, 0,     0,      0,       name3,  fcb,      0001h, 00FFh,  0, 0,          0, 0,          0, 0,          2
    case t_dbcs,      6300h, 0,     0,      0,       0,      0,        0000h, 00FFh,  0, 0,          0, 0,          0, 0,          2
    case t_alloc,     1C00h, 0,     0,      3,       0,      0,        0, 0,          0, 0,          512, 0FFFFh,   0, 0,          2
    case t_alloc_no,  1C00h, 0,     0,      26,      0,      0,        00FFh, 00FFh,  0, 0,          0, 0,          0, 0,          2
    case t_dpb,       1F00h, 0,     0,      0,       0,      0,        0000h, 00FFh,  0, 0,          0, 0,          0, 0,          2
    case t_fixed,     4408h, 3,     0,      0,       0,      0,        1, 0FFFFh,     0, 0,          0, 0,          0, 0,          0
    case t_removable, 4408h, 1,     0,      0,       0,      0,        0, 0FFFFh,     0, 0,          0, 0,          0, 0,          0
    case t_no_drive,  4408h, 26,    0,      0,       0,      0,        0Fh, 0FFFFh,   0, 0,          0, 0,          0, 0,          1
    case t_con_info,  4400h, 1,     0,      0,       0,      0,        0, 0,          0, 0,          0, 0,          80D3h, 0FFFFh, 0
    case t_codepage,  6601h, 0,     0,      0,       0,      0,        0, 0,          437, 0FFFFh,   0, 0,          437, 0FFFFh,   0
    case t_country,   3800h, 0,     0,      country, 0,      0,        0, 0,          1, 0FFFFh,     0, 0,          0, 0,          0
    case t_upper,     6520h, 0,     0,      81h,     0,      0,        0, 0,          0, 0,          0, 0,          9Ah, 00FFh,    0
    case t_count,     6700h, 20,    0,      0,       0,      0,        0, 0,          0, 0,          0, 0,          0, 0,          0
    case t_commit,    6800h, 1,     0,      0,       0,      0,        0, 0,          0, 0,          0, 0,          0, 0,          0
    case t_open_none, 3D00h, 0,     0,      nope,    0,      0,        2, 0FFFFh,     0, 0,          0, 0,          0, 0,          1
    case t_ext_error, 5900h, 0,     0,      0,       0,      0,        2, 0FFFFh,     0803h, 0FFFFh, 0200h, 0FF00h, 0, 0,          2
    case t_space_no,  3600h, 0,     0,      26,      0,      0,        0FFFFh, 0FFFFh, 0, 0,         0, 0,          0, 0,          2
cases_end:

name1:      db ' c:file.txt', 0
name2:      db 'q:x', 0
name3:      db 'a*.c', 0
nope:       db 'NOPE.TXT', 0

t_switch:     db 'switch character $'
t_parse:      db 'parse with a drive $'
t_parse_bad:  db 'parse with a drive that is not there $'
t_parse_wild: db 'parse with wildcards $'
t_dbcs:       db 'DBCS lead bytes $'
t_alloc:      db 'allocation of C: $'
t_alloc_no:   db 'allocation of Z: $'
t_dpb:        db 'drive parameter block $'
t_fixed:      db 'C: fixed $'
t_removable:  db 'A: removable $'
t_no_drive:   db 'Z: not there $'
t_con_info:   db 'console device information $'
t_codepage:   db 'code page $'
t_country:    db 'country $'
t_upper:      db 'upper case $'
t_count:      db 'handle count $'
t_commit:     db 'commit $'
t_open_none:  db 'open a file that is not there $'
t_ext_error:  db 'extended error of it $'
t_space_no:   db 'free space of Z: $'
no_spooler:   db 'print spooler check $'
no_xms:       db 'XMS check $'
no_dpmi:      db 'DPMI check $'
case_map:     db 'case-map routine $'

fcb:        times 37 db 0
country:    times 34 db 0

%include "dos.inc"
