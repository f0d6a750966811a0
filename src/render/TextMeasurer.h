#pragma once

// The measurer lives in the platform library, which the toolbar shares.
#include "platform/TextMeasurer.h"
