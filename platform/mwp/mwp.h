// The whole word-processing pack.
#pragma once

#include "platform/mwp/document.h"
#include "platform/mwp/gauge.h"
#include "platform/mwp/mwpdialogs.h"
#include "platform/mwp/preview.h"
#include "platform/mwp/ruler.h"
#include "platform/mwp/statuspanel.h"
#include "platform/mwp/toolbar.h"
