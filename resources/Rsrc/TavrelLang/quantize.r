# The quantiser's settings: 1 OK, 2 Cancel, 3/5 the finest and coarsest grid as a note, 4/6 their
# scroll bars, 7 the grid's segment, 8/9 the two tolerances, 10 triplets, 11 the defaults, 12/13
# labels.
'DLOG' 1051 {
    rect 60 80 356 520
    procid 1
    visible 1
    goaway 0
    items 1051
    title ""
}
'DITL' 1051 lang fr {
    button 264 340 284 420 "OK"
    button 264 240 284 320 "Annuler"
    user 30 20 94 90
    user 100 20 116 200
    user 30 240 94 310
    user 100 240 116 420
    static 126 20 172 420 "1051"
    static 180 20 226 200 "1053"
    static 180 240 226 420 "1054"
    checkbox 234 20 250 300 "Essayer aussi les grilles de triolets"
    button 264 20 284 140 "Par défaut"
    static 10 20 26 220 "Grille la plus fine :"
    static 10 240 26 420 "Grille la plus large :"
}
'DITL' 1051 lang us {
    button 264 340 284 420 "OK"
    button 264 240 284 320 "Cancel"
    user 30 20 94 90
    user 100 20 116 200
    user 30 240 94 310
    user 100 240 116 420
    static 126 20 172 420 "1051"
    static 180 20 226 200 "1053"
    static 180 240 226 420 "1054"
    checkbox 234 20 250 300 "Also try triplet grids"
    button 264 20 284 140 "Defaults"
    static 10 20 26 220 "Finest grid:"
    static 10 240 26 420 "Coarsest grid:"
}
'POTA' 1051 lang fr { hex { 14 53 65 67 6d 65 6e 74 20 64 65 20 6c 61 20 67 72 69 6c 6c 65 00 00 00 04 80 00 05 0a 44 65 6d 69 2d 74 65 6d 70 73 05 54 65 6d 70 73 06 4d 65 73 75 72 65 09 32 20 6d 65 73 75 72 65 73 09 34 20 6d 65 73 75 72 65 73 } }  # Segment de la grille
'POTA' 1053 lang fr { hex { 14 54 6f 6c 8e 72 61 6e 63 65 20 64 65 73 20 64 75 72 8e 65 73 00 00 00 0b 80 00 0c 03 31 2e 35 01 32 03 32 2e 35 01 33 03 33 2e 35 01 34 01 35 01 36 01 37 01 38 02 31 36 02 33 32 } }  # Tolérance des durées
'POTA' 1054 lang fr { hex { 14 54 6f 6c 8e 72 61 6e 63 65 20 64 65 73 20 8e 63 61 72 74 73 00 00 00 08 80 00 09 03 30 2e 31 03 30 2e 32 03 30 2e 33 03 30 2e 34 03 30 2e 35 03 30 2e 36 03 30 2e 37 03 30 2e 38 03 30 2e 39 } }  # Tolérance des écarts
'POTA' 1051 lang us { hex { 0c 47 72 69 64 20 73 65 67 6d 65 6e 74 00 00 00 04 80 00 05 09 48 61 6c 66 20 62 65 61 74 04 42 65 61 74 07 4d 65 61 73 75 72 65 0a 32 20 6d 65 61 73 75 72 65 73 0a 34 20 6d 65 61 73 75 72 65 73 } }  # Grid segment
'POTA' 1053 lang us { hex { 10 4c 65 6e 67 74 68 20 74 6f 6c 65 72 61 6e 63 65 00 00 00 0b 80 00 0c 03 31 2e 35 01 32 03 32 2e 35 01 33 03 33 2e 35 01 34 01 35 01 36 01 37 01 38 02 31 36 02 33 32 } }  # Length tolerance
'POTA' 1054 lang us { hex { 0d 47 61 70 20 74 6f 6c 65 72 61 6e 63 65 00 00 00 08 80 00 09 03 30 2e 31 03 30 2e 32 03 30 2e 33 03 30 2e 34 03 30 2e 35 03 30 2e 36 03 30 2e 37 03 30 2e 38 03 30 2e 39 } }  # Gap tolerance

# The drum channel of an imported MIDI file: 1 quantise, 2 keep the notes as played, 3 the
# channel, 4 the quantiser's settings, 5/6 labels.
'DLOG' 1052 {
    rect 80 100 236 520
    procid 1
    visible 1
    goaway 0
    items 1052
    title ""
}
'DITL' 1052 lang fr {
    button 124 300 144 404 "Quantifier"
    button 124 150 144 290 "Garder tel quel"
    edit 16 340 32 384 ""
    button 124 16 144 140 "Réglages…"
    static 16 16 34 330 "Canal de la batterie (1 à 16, 0 aucun) :"
    static 48 16 110 404 "Les portées de ce canal deviennent une portée de batterie par hauteur. Quantifier aligne les notes jouées sur la grille des réglages."
}
'DITL' 1052 lang us {
    button 124 300 144 404 "Quantise"
    button 124 150 144 290 "Keep as played"
    edit 16 340 32 384 ""
    button 124 16 144 140 "Settings…"
    static 16 16 34 330 "Drum channel (1 to 16, 0 for none):"
    static 48 16 110 404 "The staves of this channel become one drum staff per pitch. Quantising snaps the played notes to the settings' grid."
}
