; BENCH.COM: the register loop both PCs run side by side
; (scripts/dosbox_compare). The command tail gives N, in decimal: N times
; 65536 passes of a loop of four register instructions, then it prints
; "Done" and ends. N = 0 measures the start and the end alone.
        org 100h
%include "dos.mac"

        mov si, 81h                     ; N from the tail
        xor bp, bp
.digit: lodsb
        cmp al, ' '
        je .digit
        sub al, '0'
        jb .parsed
        cmp al, 9
        ja .parsed
        xor ah, ah
        xchg ax, bp
        mov dx, 10
        mul dx
        add bp, ax
        jmp .digit
.parsed:
        test bp, bp
        jz .done
.outer: xor cx, cx
.inner: add ax, cx                      ; 65536 passes of four instructions
        xor bx, ax
        dec cx
        jnz .inner
        dec bp
        jnz .outer
.done:  print done
        exit 0

done:   db 'Done', 13, 10, '$'
