// A header of the single-player mode.
#pragma once
