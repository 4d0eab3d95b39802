; RUNPSP.COM: a debugger's way with a program it makes itself. It points
; INT 22h at itself, makes a PSP 64K above its own with 26h (which copies
; that vector into the new PSP's terminate address), puts a small program
; at its offset 100h and jumps to it with the new PSP in every segment
; register, its own PSP still the current one. The program ends by INT 20h,
; and run again by INT 21h 00h: DOS ends the process whose PSP is the code
; segment of the call, not the current one, and comes back to the
; terminate address here both times. Run a third time with its PSP made
; current (50h) first, it ends by 4Ch, which ends the current process:
; back here again, our PSP current once more. A fourth time, by INT 20h
; again: DOS still knows the PSP it ended as a current process.
        org 100h
%include "dos.mac"

        mov ax, 2522h                   ; INT 22h: back here when the child ends
        mov dx, back
        int 21h
        mov ax, cs
        add ax, 1000h
        mov [child], ax
        add ax, 1000h
        cmp [2], ax                     ; the child's 64K inside our block
        jae .room
        mov dx, t_room
        call fail
        jmp finish
.room:  mov dx, [child]
        mov ah, 26h
        int 21h
        mov es, [child]
        expect word [es:0], 20CDh, t_made
        expect word [es:0Ah], back, t_terminate
        mov si, child_code
        mov di, 100h
        mov cx, child_size
        cld
        rep movsb

        xor al, al                      ; the child ends by INT 20h
        call run_child
        mov al, 1                       ; then by INT 21h 00h
        call run_child
        mov ah, 50h                     ; then, current, by 4Ch
        mov bx, [child]
        int 21h
        mov byte [code], 7
        mov al, 2
        call run_child
        mov byte [code], 0              ; and by INT 20h once more
        xor al, al
        call run_child
        print t_four
        jmp finish

; run_child: the child from its start with AL telling it how to end;
; comes back through `back` with the checks made.
run_child:
        mov [our_sp], sp
        mov bx, [child]
        cli
        mov ss, bx
        mov sp, 0FFFEh
        sti
        mov word [ss:0FFFEh], 0
        mov ds, bx
        mov es, bx
        push bx
        push word 100h
        retf

back:   regain our_sp
        mov ah, 62h
        int 21h
        mov ax, cs
        expect bx, ax, t_current
        mov ah, 4Dh
        int 21h
        mov bl, [code]
        expect al, bl, t_exit_code
        mov ax, 3522h
        int 21h
        expect bx, back, t_vector
        ret

; The child, position-independent, run at its PSP's offset 100h.
child_code:
        push ax
        mov dx, 100h + (.text - child_code)
        mov ah, 09h
        int 21h
        pop ax
        cmp al, 1
        je .by_00h
        ja .by_4Ch
        int 20h
.by_00h:
        mov ah, 00h
        int 21h
.by_4Ch:
        mov ax, 4C07h
        int 21h
.text:  db 'Child running', 13, 10, '$'
child_size equ $ - child_code

child:        dw 0
code:         db 0                      ; the exit code the child ends with
our_sp:       dw 0
t_room:       db 'room for the child $'
t_made:       db "26h made the child's PSP $"
t_terminate:  db "the child's terminate address $"
t_four:       db 'The child ended four times, back here each time', 13, 10, '$'
t_current:    db 'our PSP current $'
t_exit_code:  db "the child's exit code $"
t_vector:     db 'INT 22h from the ended PSP $'

%include "dos.inc"
