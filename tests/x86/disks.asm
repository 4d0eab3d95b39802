; DISKS.COM: disk services as a disk utility asks for them. The BIOS
; (INT 13h) has the empty diskette drive 00h and no fixed disk: asking for
; drive 80h's parameters fails, its type is "no such drive"; the diskette
; drive's parameters are a 1.44 MB drive's and a read fails as not ready.
; DOS's absolute sector reads and writes (INT 25h/26h) fail on its drives,
; which have no sectors, and leave the flags on the stack.
        org 100h
%include "dos.mac"

        mov ah, 08h
        mov dl, 80h
        int 13h
        expect_cf 1, t_params80
        expect dl, 0, t_no_fixed

        mov ah, 15h
        mov dl, 80h
        stc
        int 13h
        expect_cf 0, t_type80
        expect ah, 0, t_no_drive

        mov ah, 08h
        mov dl, 00h
        int 13h
        expect_cf 0, t_params00
        expect cx, 4F12h, t_tracks
        expect dh, 1, t_heads

        mov ax, 0201h
        mov cx, 0001h
        xor dx, dx
        mov bx, buffer
        int 13h
        expect_cf 1, t_read00
        expect ah, 80h, t_not_ready

        mov al, 2                       ; C:
        mov cx, 1
        xor dx, dx
        mov bx, buffer
        mov [sp_before], sp
        int 25h
        expect_cf 1, t_abs_read
        mov si, sp
        add si, 2
        expect si, [sp_before], t_flags_left
        popf
        expect ax, 0408h, t_no_sector

        mov al, 3                       ; D:, read-only
        mov cx, 1
        xor dx, dx
        mov bx, buffer
        int 26h
        popf
        expect ax, 0300h, t_write_protect
        jmp finish

sp_before:       dw 0
t_params80:      db 'no parameters for drive 80h $'
t_no_fixed:      db 'no fixed disk counted $'
t_type80:        db 'the type of drive 80h answers $'
t_no_drive:      db 'as no such drive $'
t_params00:      db 'parameters of the diskette drive $'
t_tracks:        db '80 cylinders of 18 sectors $'
t_heads:         db 'two heads $'
t_read00:        db 'a diskette read fails $'
t_not_ready:     db 'as not ready $'
t_abs_read:      db 'INT 25h fails $'
t_flags_left:    db 'the flags left on the stack $'
t_no_sector:     db 'no sector there $'
t_write_protect: db 'INT 26h on a read-only drive: write protect $'

%include "dos.inc"
buffer: times 512 db 0
