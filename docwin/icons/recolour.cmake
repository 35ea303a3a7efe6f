# cmake -DIN=light.svg -DOUT=dark.svg -DMAP=dark-colours.txt -P recolour.cmake
# Writes the drawing IN with every colour of MAP's left column replaced by
# the colour beside it, all at once (a colour that is replaced is never
# replaced again).
file(READ ${IN} _svg)
file(STRINGS ${MAP} _pairs REGEX "^#[0-9a-fA-F]+ #[0-9a-fA-F]+$")
set(_n 0)
foreach(_pair ${_pairs})
  string(REPLACE " " ";" _pair ${_pair})
  list(GET _pair 0 _from)
  string(REPLACE "${_from}" "@colour${_n}@" _svg "${_svg}")
  math(EXPR _n "${_n} + 1")
endforeach()
set(_n 0)
foreach(_pair ${_pairs})
  string(REPLACE " " ";" _pair ${_pair})
  list(GET _pair 1 _to)
  string(REPLACE "@colour${_n}@" "${_to}" _svg "${_svg}")
  math(EXPR _n "${_n} + 1")
endforeach()
file(WRITE ${OUT} "${_svg}")
