; TICKTSR.COM: a resident program in x86 code. It hooks the user timer
; tick (INT 1Ch), which the BIOS's timer routine calls 18.2 times a second,
; and counts the ticks; INT 2Fh with AX = C000h answers AX = C0FFh and
; BX = the count, and AX = C001h sets the count to 0. Everything else goes
; down the chains. It stays resident through INT 21h 31h.
        org 100h
%include "dos.mac"

        jmp install

old1C:  dd 0
old2F:  dd 0
count:  dw 0

tick:   inc word [cs:count]
        jmp far [cs:old1C]

multiplex:
        cmp ax, 0C000h
        je .ask
        cmp ax, 0C001h
        je .reset
        jmp far [cs:old2F]
.ask:   mov ax, 0C0FFh
        mov bx, [cs:count]
        iret
.reset: mov word [cs:count], 0
        mov ax, 0C0FFh
        iret
resident_end:

install:
        mov ax, 0C000h                  ; already there?
        int 2Fh
        cmp ax, 0C0FFh
        jne .hook
        print twice
        exit 1
.hook:  mov ax, 351Ch
        int 21h
        mov [old1C], bx
        mov [old1C + 2], es
        mov ax, 352Fh
        int 21h
        mov [old2F], bx
        mov [old2F + 2], es
        mov ax, 251Ch
        mov dx, tick
        int 21h
        mov ax, 252Fh
        mov dx, multiplex
        int 21h
        print installed
        mov es, [2Ch]                   ; the environment is not needed
        mov ah, 49h
        int 21h
        mov dx, (resident_end - $$ + 100h + 15) / 16
        mov ax, 3100h
        int 21h

installed: db 'Tick counter resident', 13, 10, '$'
twice:     db 'Tick counter already resident', 13, 10, '$'
