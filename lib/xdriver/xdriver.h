// Driving the viewer on a private X server: start the server and the viewer, find its window,
// click it, press keys, expose it, send it client messages, grab its picture and compare text.
#pragma once

#include "xdriver/failure.h"
#include "xdriver/input.h"
#include "xdriver/picture.h"
#include "xdriver/process.h"
#include "xdriver/server.h"
#include "xdriver/settle.h"
#include "xdriver/text.h"
#include "xdriver/viewer.h"
#include "xdriver/window.h"
