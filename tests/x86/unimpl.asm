; UNIMPL.COM: asks DOS for a function it does not offer (6Bh, a DOS 4
; leftover) and expects the DOS error convention: CF set, AX = 1.
        org 100h
%include "dos.mac"

        mov ax, 6B00h
        stc
        cmc                             ; CF clear going in
        int 21h
        jnc .wrong
        cmp ax, 1
        jne .wrong
        print as_expected
        exit 0
.wrong: print wrong
        exit 1

as_expected: db 'Function 6Bh: error 1 as expected', 13, 10, '$'
wrong:       db 'Function 6Bh: not the DOS error convention', 13, 10, '$'
