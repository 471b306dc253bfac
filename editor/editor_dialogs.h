// The level properties (F6), name (F7) and author (F8) dialogs: the
// library's dialog boxes over the editor's level. The properties dialog's
// Cancel (or ESC) keeps the values it opened with; the name and author
// dialogs take what their field holds however they close.
#pragma once

struct DIALOG;

void edit_level_properties();
void edit_level_name();
void edit_level_author();

// The properties dialog's number fields: the library's text field, refusing
// every typed character but the digits.
int d_digits_edit_proc(int msg, DIALOG* d, int c);

// The properties table and its field texts, for the fill and take steps.
extern DIALOG level_properties_dialog[];

// Point values into the fields and side buttons, and back.
void fill_level_properties();
void take_level_properties();

// A field's number as the level file's reader takes it: leading digits with
// an optional sign, 0 without any; clamped to the range of an int.
int field_number(const char* text);

// Copies a typed text into a buffer of size bytes, cut short (never inside
// a character) when it does not fit.
void copy_field_text(char* out, int size, const char* text);
