# cmake -DIN=light.svg -DOUT=dark.svg -DMAP=dark-colours.txt -P recolour.cmake
# Writes the drawing IN with every colour of MAP's left column replaced by
# the colour beside it, all at once (a colour that is replaced is never
# replaced again): each goes to a mark @markN@ first, then every mark to its
# colour in one pass.
file(READ ${IN} _svg)
file(STRINGS ${MAP} _pairs REGEX "^#[0-9a-fA-F]+ #[0-9a-fA-F]+$")
set(_n 0)
foreach(_pair ${_pairs})
  string(REGEX MATCHALL "#[0-9a-fA-F]+" _colours ${_pair})
  list(GET _colours 0 _from)
  list(GET _colours 1 mark${_n})
  string(REPLACE "${_from}" "@mark${_n}@" _svg "${_svg}")
  math(EXPR _n "${_n} + 1")
endforeach()
string(CONFIGURE "${_svg}" _svg @ONLY)
file(WRITE ${OUT} "${_svg}")
