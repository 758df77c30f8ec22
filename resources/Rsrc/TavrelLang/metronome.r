# The metronome: 1 OK, 2 Cancel, 3 on, 4 the bell alone, 7 with the clicks, 5 and 8 the bell's and
# the click's instrument, 6 and 9 their pitches, 10-11 labels.
'DLOG' 1030 {
    rect 70 100 262 460
    procid 1
    visible 1
    goaway 0
    items 1030
    title ""
}
'DITL' 1030 lang fr {
    button 160 270 180 350 "OK"
    button 160 180 180 260 "Annuler"
    checkbox 12 16 30 340 "Métronome pendant la lecture"
    radio 44 16 62 200 "Cloche seule"
    button 70 220 90 350 "Instrument…"
    edit 72 130 88 170 ""
    radio 104 16 122 200 "Cloche et battements"
    button 130 220 150 350 "Instrument…"
    edit 132 130 148 170 ""
    static 72 32 88 126 "Note :"
    static 132 32 148 126 "Note :"
}
'DITL' 1030 lang us {
    button 160 270 180 350 "OK"
    button 160 180 180 260 "Cancel"
    checkbox 12 16 30 340 "Metronome while playing"
    radio 44 16 62 200 "Bell alone"
    button 70 220 90 350 "Instrument…"
    edit 72 130 88 170 ""
    radio 104 16 122 200 "Bell and clicks"
    button 130 220 150 350 "Instrument…"
    edit 132 130 148 170 ""
    static 72 32 88 126 "Pitch:"
    static 132 32 148 126 "Pitch:"
}
