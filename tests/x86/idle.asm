; IDLE.COM: what a resident program sees of DOS. It hooks INT 28h, which
; DOS calls while it waits for the keyboard, and reads a line with the
; buffered input (0Ah). Inside the hook the InDOS flag (34h) says DOS is
; busy, and a call above 0Ch (the time, 2Ch) is safe there, as resident
; programs rely on; outside DOS the flag is clear again.
; With the tail "R" it stays resident instead, counting INT 28h calls:
; INT 2Fh AX=C100h answers AX=C1FFh once it has been called (the command
; interpreter's prompt waits for keys as DOS does).
        org 100h
%include "dos.mac"

        mov al, [82h]
        and al, 0DFh
        cmp al, 'R'
        je resident

        mov ah, 34h
        int 21h
        mov [in_dos], bx
        mov [in_dos + 2], es
        les bx, [in_dos]
        expect byte [es:bx], 0, t_outside

        mov ax, 3528h
        int 21h
        mov [old28], bx
        mov [old28 + 2], es
        mov dx, hook
        mov ax, 2528h
        int 21h

        mov dx, line
        mov ah, 0Ah
        int 21h
        call newline                    ; the input ended with its CR only

        push ds
        lds dx, [old28]
        mov ax, 2528h
        int 21h
        pop ds
        cmp word [calls], 0
        jne .called
        mov dx, t_called
        call fail
.called:
        expect word [busy_wrong], 0, t_busy
        expect byte [clock_hours], 24, t_clock
        les bx, [in_dos]
        expect byte [es:bx], 0, t_after
        expect word [line + 2], 'hi', t_line
        jmp finish

; INT 28h: DOS is idle, waiting for a key.
hook:   push ax
        push bx
        push cx
        push dx
        push es
        inc word [cs:calls]
        les bx, [cs:in_dos]
        cmp byte [es:bx], 1
        je .busy
        inc word [cs:busy_wrong]
.busy:  mov ah, 2Ch
        int 21h
        cmp ch, 24
        jae .done
        mov byte [cs:clock_hours], 24   ; an hour of the day came back
.done:  pop es
        pop dx
        pop cx
        pop bx
        pop ax
        jmp far [cs:old28]

resident:
        mov ax, 3528h
        int 21h
        mov [old28], bx
        mov [old28 + 2], es
        mov ax, 352Fh
        int 21h
        mov [old2f], bx
        mov [old2f + 2], es
        mov dx, counter
        mov ax, 2528h
        int 21h
        mov dx, multiplex
        mov ax, 252Fh
        int 21h
        print t_resident
        mov dx, (program_end - $$ + 100h + 15) / 16   ; all of it stays
        mov ax, 3100h
        int 21h

counter:
        inc word [cs:calls]
        jmp far [cs:old28]

multiplex:
        cmp ax, 0C100h
        jne .chain
        cmp word [cs:calls], 0
        je .none
        mov al, 0FFh
.none:  iret
.chain: jmp far [cs:old2f]

old2f:       dw 0, 0
t_resident:  db 'Counting INT 28h', 13, 10, '$'
in_dos:      dw 0, 0
old28:       dw 0, 0
calls:       dw 0
busy_wrong:  dw 0
clock_hours: db 0
line:        db 20, 0
             times 21 db 0
t_outside:   db 'InDOS clear outside DOS $'
t_called:    db 'INT 28h called while DOS waits $'
t_busy:      db 'InDOS set inside it $'
t_clock:     db 'the time asked inside it $'
t_after:     db 'InDOS clear again $'
t_line:      db 'the line typed $'

%include "dos.inc"
program_end:
