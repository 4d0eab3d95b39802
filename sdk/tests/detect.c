/* Finding the driver: which of interrupts 60h to 66h DriverAt accepts (a
 * bit each, 60h in bit 0), DriverVector after ClearDriverVector, and what
 * DetectDriver answers and leaves in DriverVector. client_calls_test plants
 * signatures and compares the line with the native binding's answers. */
#include <stdio.h>

#include "vtclient.h"

int main()
{
    unsigned found = 0;
    int n, detected;

    for (n = 0x60; n <= 0x66; n++)
        if (DriverAt(n)) found |= 1 << (n - 0x60);
    DriverVector = 0x42;
    ClearDriverVector();
    printf("%02x %02x ", found, DriverVector);
    DriverVector = 0x42;
    detected = DetectDriver();
    printf("%d %02x\n", detected, DriverVector);
    return 0;
}
