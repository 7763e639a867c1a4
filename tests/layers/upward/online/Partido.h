// A header of the online match.
#pragma once
