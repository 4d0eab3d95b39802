; FCBS.COM: a program of the FCB era. It shows the two default FCBs the
; command interpreter filled from its command tail (drive and name at
; PSP:5Ch and 6Ch) and the AX it started with (FFh in AL or AH for a
; drive that is not there). When both name files on drives that are
; there, it copies the first to the second through FCBs: open, create,
; block reads and writes of one-byte records through its DTA, close.
        org 100h
%include "dos.mac"

        mov [start_ax], ax
        print t_ax
        mov ax, [start_ax]
        mov al, ah
        call print_hex2
        mov ax, [start_ax]
        call print_hex2
        call newline
        mov si, 5Ch
        call show_fcb
        mov si, 6Ch
        call show_fcb

        cmp word [start_ax], 0
        jne .done
        cmp byte [6Dh], ' '
        je .done
        ; The destination FCB is overwritten by the source's open: move it.
        mov si, 6Ch
        mov di, dest
        mov cx, 16
        rep movsb
        mov dx, 5Ch
        mov ah, 0Fh
        int 21h
        expect al, 0, t_open
        mov dx, dest
        mov ah, 16h
        int 21h
        expect al, 0, t_create
        mov word [5Ch + 0Eh], 1         ; one-byte records, from the first
        mov word [5Ch + 21h], 0         ; (the default FCB's random record
        mov word [5Ch + 23h], 0         ; reaches into the command tail)
        mov word [dest + 0Eh], 1
        mov dx, buffer
        mov ah, 1Ah
        int 21h
.copy:  mov cx, BUFFER_BYTES
        mov dx, 5Ch
        mov ah, 27h
        int 21h
        mov [last], al
        jcxz .closed
        add [copied], cx
        mov dx, dest
        mov ah, 28h
        int 21h
        expect al, 0, t_write
        cmp byte [last], 0
        je .copy
.closed:
        mov dx, 5Ch
        mov ah, 10h
        int 21h
        mov dx, dest
        mov ah, 10h
        int 21h
        expect al, 0, t_close
        print t_copied
        mov ax, [copied]
        call print_dec
        call newline
.done:  jmp finish

; show_fcb: "FCB: d NAME    EXT" for the FCB at SI.
show_fcb:
        print t_fcb
        mov al, [si]
        call print_hex2
        mov dl, ' '
        mov ah, 02h
        int 21h
        mov cx, 11
.char:  inc si
        mov dl, [si]
        mov ah, 02h
        int 21h
        loop .char
        call newline
        ret

BUFFER_BYTES equ 512
start_ax: dw 0
copied:   dw 0
last:     db 0
t_ax:     db 'AX=$'
t_fcb:    db 'FCB: $'
t_copied: db 'Copied $'
t_open:   db 'open the source $'
t_create: db 'create the copy $'
t_write:  db 'write $'
t_close:  db 'close the copy $'

%include "dos.inc"
dest:     times 37 db 0
buffer:   times BUFFER_BYTES db 0
