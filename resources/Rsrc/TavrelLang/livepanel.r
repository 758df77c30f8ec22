# The live playback panel: 1 Close, 2 the staves, 3 solo, 4 rewind, 5 pause, 6 play, 7 fast forward,
# 8 measure mode with 9 the measure and 10 the beat, 11 time mode with 12 the minutes and 13 the
# seconds, 14 the solo switch's label.
'DLOG' 1033 {
    rect 60 100 320 420
    procid 1
    visible 1
    goaway 0
    items 1033
    title ""
}
'DITL' 1033 lang fr {
    button 228 232 248 312 "Fermer"
    user 8 8 136 312
    user 146 8 170 32
    user 146 120 170 144
    user 146 148 170 172
    user 146 176 170 200
    user 146 204 170 228
    radio 180 8 196 170 "Mesure et temps :"
    edit 180 176 196 216 "1"
    static 180 224 196 264 "1"
    radio 204 8 220 170 "Minutes et secondes :"
    edit 204 176 220 216 "0"
    edit 204 224 220 264 "0"
    static 150 38 166 110 "Solo" disabled
}
'DITL' 1033 lang us {
    button 228 232 248 312 "Close"
    user 8 8 136 312
    user 146 8 170 32
    user 146 120 170 144
    user 146 148 170 172
    user 146 176 170 200
    user 146 204 170 228
    radio 180 8 196 170 "Measure and beat:"
    edit 180 176 196 216 "1"
    static 180 224 196 264 "1"
    radio 204 8 220 170 "Minutes and seconds:"
    edit 204 176 220 216 "0"
    edit 204 224 220 264 "0"
    static 150 38 166 110 "Solo" disabled
}
