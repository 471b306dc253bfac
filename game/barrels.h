// The barrel simulation: start points release barrels, barrels roll cell by
// cell along the paths, end points take them or they are lost, and barrels
// that touch are lost. Runs inside the simulation steps of the logic update;
// nothing here is random.
#pragma once

struct barrel;

// The side a path leads out by for a barrel that entered by `entry_side`,
// or -1 when the path does not carry it on. Only paths 1 to 9 join sides.
int path_exit(int path, int entry_side);

// A barrel's worth after it enters one more cell: doubles up to 1000, then
// grows by 1000 a cell.
int next_barrel_value(int value);

// A new barrel in (col, row) leaving by `heading`, put at the head of
// barrel_list; null (and nothing made) when memory runs out.
barrel* add_barrel(int col, int row, int heading);

// One simulation step of the barrels, called in this order.
void release_barrels();
void move_barrels();
void check_collisions();
void age_floating_texts();

// The barrel found no path on in its new cell: an end point may take it.
void barrel_arrives(barrel* b);
// An end point (entry 4..7 of points) takes the barrel.
void score_barrel(barrel* b, int end_point);
// The barrel leaves play and costs 50 points, once.
void lose_barrel(barrel* b);

// Number of barrels in barrel_list, those leaving play included.
int barrels_on_board();

// Frees every barrel and empties the list.
void free_barrel_list();
// Releases the texts the entries own and empties all of them.
void clear_floating_texts();
// Gives back the memory of the collision table.
void free_collision_table();
