; USERRTN.COM: an x86 user routine registered with VTDRVR's
; SetUserRoutine. The driver's controller interrupt calls it once per
; packet it stores, with DX = the driver's interrupt and DS = the driver's
; data; the routine loads its own data segment, takes the point with
; GetPoint through the interrupt it was handed, and counts. The main
; program waits (INT 16h polls) for a key, then reports: as many points as
; calls, and some of them.
        org 100h
%include "dos.mac"

        call find_vtdrvr
        jnc .found
        print missing
        exit 1
.found: mov [vtdrvr.int], al

        ; every point of every touch, and the untouch
        mov bx, MODE_BUFFERED | MODE_UNTOUCH | MODE_STREAM | MODE_TRANSLATE
        call enable_on_cells
        mov ax, SetUserRoutine          ; DS:BX = the routine
        mov bx, routine
        call vtdrvr
        mov ax, StartTouch
        call vtdrvr
        print ready

.wait:  mov ah, 01h
        int 16h
        jz .wait
        xor ah, ah
        int 16h
        mov ax, DisableDriver
        call vtdrvr
        print calls_text
        mov ax, [calls]
        call print_dec
        print points_text
        mov ax, [points]
        call print_dec
        call newline
        mov ax, [calls]
        test ax, ax
        jz .uneven
        cmp ax, [points]
        jne .uneven
        print even
        exit 0
.uneven:
        print uneven
        exit 2

; The user routine: far, any registers, DS = the driver's on entry.
routine:
        push ds
        mov ax, cs
        mov ds, ax
        inc word [calls]
        mov [routine.int], dl           ; the interrupt the driver named
        mov ax, GetPoint
        db 0CDh
.int:   db 0
        test ax, ax
        jz .done
        inc word [points]
.done:  pop ds
        retf

missing:  db 'VTDRVR not found', 13, 10, '$'
ready:    db 'User routine registered', 13, 10, '$'
calls_text:     db 'calls $'
points_text:    db ' points $'
even:     db 'One point a call', 13, 10, '$'
uneven:   db 'Calls and points differ, or no call', 13, 10, '$'
calls:    dw 0
points:   dw 0

%include "dos.inc"
