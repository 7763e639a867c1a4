// Where the hard computer puts a ball down: the valid spot of its half that best covers its goal. Its
// goal mouth is watched from a few spots the football is shot from (the centre spot first); a ball
// covers a line from such a spot to a point of the mouth when the football, rolling along it, would hit
// the ball. Each new ball goes where it covers the most lines that no ball of its side covers yet (the
// nearer the goal's middle on a tie), so the first ones close the middle and the next ones the posts.
//
// Validity is the table's placement rule, measured on the table's shapes: the whole ball inside the
// side's own half, outside the centre circle, clear of the cushions and the goal ends, and of every other
// ball (and of the football's spot). A small margin keeps it clear of the zones' edges.
#pragma once

#include <optional>
#include <vector>

#include "runtime/Math.h"

class ColocacionBot {
  public:
    // Whether a ball of side `lado` (0 defends the goal at -x, 1 the goal at +x) may be put down at `p`
    // with balls (or the football) at `ocupados`.
    static bool SitioValido(tg::Vec3 p, int lado, const std::vector<tg::Vec3>& ocupados);
    // The best spot for the next ball of side `lado`; `propias` are its balls already down, `ocupados`
    // every other ball and the football. None when no spot of the half is valid.
    static std::optional<tg::Vec3> Elegir(int lado, const std::vector<tg::Vec3>& propias,
                                          const std::vector<tg::Vec3>& ocupados);
};
