// The parts of a level frame that are not barrels or cells: the score on the
// panel, the pause box, the points' gauges, arrows and counts, the floating
// texts and the pointer. Each records what it draws for the next restore.
#pragma once

// The gauge frame of a point's timer: timer x 256 / length, halves up; 256
// (no pie at all) for the first ticks of a full countdown.
int gauge_frame(int timer, int length);

void draw_score();
void draw_pause_box();
void draw_points();
void draw_floating_texts();
void draw_pointer();
