#pragma once

// xcb's XKB header names a structure member "explicit", which C++ reserves; every C++ file of
// this layer includes it through here so the member gets a harmless name.
#define explicit xcb_explicit
#include <xcb/xkb.h>
#undef explicit
