// Driving the viewer on a private X server: start the server and the viewer, find its window,
// click it, press keys, expose it, send it client messages, grab its picture and compare text.
#pragma once

#include "xdrive/failure.h"
#include "xdrive/input.h"
#include "xdrive/picture.h"
#include "xdrive/process.h"
#include "xdrive/server.h"
#include "xdrive/settle.h"
#include "xdrive/text.h"
#include "xdrive/viewer.h"
#include "xdrive/window.h"
