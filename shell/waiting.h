// Waits that give the processor away. Every loop of the program that waits
// for time or input goes through these, so that a screen waiting for a key
// costs next to nothing.
#pragma once

// Sleep until the next tick (about a millisecond without the tick): the
// body of every wait loop.
void yield_cpu();

// Sleep about a millisecond: for the one wait that must tell a key's release
// from its next press (name entry, where a fast double letter leaves the
// key up for only some 30 ms).
void yield_cpu_briefly();

// Unit tests run the program's loops on a clock of their own: with a step
// set, every wait above calls it once instead of sleeping, and the step
// raises the tick and plays the test's input for that moment. Time then
// moves exactly as far as the test says, however busy the machine is.
// nullptr puts the real waits back.
void set_wait_step(void (*step)());

// Wait until the tick counter changes (a new tick has arrived).
void wait_for_tick();

// Wait until the key with this scan code is released.
void wait_key_released(int scancode);

// Wait until none of the mouse buttons in mask is held (1 = left, 2 = right).
void wait_buttons_released(int mask);
