; VGA12.COM: mode 12h (640 x 480, 16 colours, four planes) drawn through
; the VGA's registers as a program does without the BIOS: a bar (x 80-239,
; y 100-109) in colour 9 written with set/reset (graphics controller
; index 0 and 1) under a full bit mask; a bar below it (y 120-129) in
; colour 14 by the sequencer's map mask with plain writes of FFh; one
; pixel of colour 12 at (323, 200) with set/reset and a bit mask of one
; bit (the latches keep its neighbours). A key ends it.
        org 100h
%include "dos.mac"

SEQ equ 3C4h
GC  equ 3CEh

        mov ax, 0012h
        int 10h
        mov ax, 0A000h
        mov es, ax

        mov dx, GC
        mov ax, 0900h                   ; set/reset := 9
        out dx, ax
        mov ax, 0F01h                   ; enable set/reset on all planes
        out dx, ax
        mov di, 100 * 80 + 10           ; byte 10 = x 80
        mov bx, 10
.bar1:  mov cx, 20                      ; 20 bytes = 160 pixels
        rep stosb                       ; the value is ignored: set/reset
        add di, 80 - 20
        dec bx
        jnz .bar1
        mov ax, 0001h                   ; set/reset off again
        out dx, ax

        mov dx, SEQ
        mov ax, 0E02h                   ; map mask: planes 1, 2, 3 = colour 14
        out dx, ax
        mov di, 120 * 80 + 10
        mov bx, 10
        mov al, 0FFh
.bar2:  mov cx, 20
        rep stosb
        add di, 80 - 20
        dec bx
        jnz .bar2
        mov ax, 0F02h                   ; all planes again
        out dx, ax

        mov dx, GC
        mov ax, 0C00h                   ; set/reset := 12
        out dx, ax
        mov ax, 0F01h
        out dx, ax
        mov ax, 1008h                   ; bit mask: bit 4 = x 323 (323 mod 8 = 3)
        out dx, ax
        mov di, 200 * 80 + 40
        mov al, [es:di]                 ; load the latches
        mov [es:di], al
        mov ax, 0FF08h                  ; bit mask and set/reset as the BIOS had them
        out dx, ax
        mov ax, 0001h
        out dx, ax

        xor ah, ah
        int 16h
        mov ax, 0003h
        int 10h
        exit 0
