; LOADER.COM: a debugger's way with a program. It loads HELLO.COM without
; running it (EXEC 4B01h), finds the child's PSP current, its start in the
; parameter block and the child's AX on top of its stack, points the
; child's terminate address at itself, and runs the child on its own; when
; the child ends, DOS comes back to that address. Then it loads
; OVERLAY.OVL at a segment of its own (4B03h) and calls it: the overlay's
; relocation holds the factor given.
        org 100h
%include "dos.mac"

        mov sp, stack_top
        mov bx, (stack_top - $$ + 100h + 15) / 16
        mov ah, 4Ah                     ; keep only what this program needs
        int 21h
        expect_cf 0, t_shrink

        mov [params + 4], cs
        mov [params + 8], cs
        mov [params + 12], cs
        mov dx, child_name
        mov bx, params
        mov ax, 4B01h
        int 21h
        jnc loaded
        call print_dec                  ; the error, before the failure's line
        mov dx, t_load
        call fail
        jmp overlay
loaded:

        mov ah, 62h
        int 21h
        mov [child_psp], bx
        mov ax, cs
        cmp bx, ax
        jne child_current
        mov dx, t_current
        call fail
child_current:
        les di, [params + 0Eh]          ; SS:SP the child starts with
        expect word [es:di], 0FF00h, t_child_ax   ; its second FCB's drive is not there
        mov es, [child_psp]
        mov word [es:0Ah], back         ; the child's terminate address
        mov [es:0Ch], cs
        mov [our_sp], sp
        cli
        mov ss, [params + 10h]
        mov sp, [params + 0Eh]
        sti
        pop ax                          ; the child's AX
        mov ds, [cs:child_psp]
        mov es, [cs:child_psp]
        jmp far [cs:params + 12h]

back:   regain our_sp
        print t_back
        mov ah, 62h
        int 21h
        mov ax, cs
        expect bx, ax, t_ours_again
        mov ah, 4Dh
        int 21h
        expect ax, 0, t_exit_code

overlay:
        mov ah, 48h
        mov bx, 2
        int 21h
        expect_cf 0, t_block
        mov [overlay_at], ax
        mov [overlay_at + 2], ax        ; the relocation factor: the segment itself
        mov dx, overlay_name
        mov bx, overlay_at
        mov ax, 4B03h
        int 21h
        expect_cf 0, t_overlay
        mov word [overlay_call], 0
        mov ax, [overlay_at]
        mov [overlay_call + 2], ax
        call far [overlay_call]
        expect ax, [overlay_at], t_relocated
        jmp finish

child_name:   db 'HELLO.COM', 0
overlay_name: db 'OVERLAY.OVL', 0
tail:         db 18, ' loaded D:X.Y B:Z', 13
params:       dw 0                      ; the environment: a copy of ours
              dw tail, 0
              dw fcb1, 0
              dw fcb2, 0
              dd 0, 0                   ; the child's SS:SP and CS:IP, from DOS
fcb1:         db 4, 'X       Y  '
              times 4 db 0
fcb2:         db 17, 'Z          '                 ; Q:, a drive that is not there
              times 4 db 0
child_psp:    dw 0
our_sp:       dw 0
overlay_at:   dw 0, 0
overlay_call: dw 0, 0

t_shrink:     db 'shrink $'
t_load:       db 'load without running $'
t_current:    db "the child's PSP is current $"
t_child_ax:   db "the child's AX on its stack $"
t_back:       db 'Back at the terminate address', 13, 10, '$'
t_ours_again: db 'our PSP current again $'
t_exit_code:  db "the child's exit code $"
t_block:      db 'a block for the overlay $'
t_overlay:    db 'load the overlay $'
t_relocated:  db "the overlay's relocation $"

%include "dos.inc"
        align 2
        times 256 db 0
stack_top:
