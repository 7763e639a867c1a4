// A header of the room service.
#pragma once
