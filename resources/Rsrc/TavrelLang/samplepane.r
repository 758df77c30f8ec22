# The sample editor: dialog 2002 (the instrument dialog for digital samples). Items 1-28 are the
# instrument dialog's own; from 29 on the sample pane: 29 loop after release, 30 decay, 31 release,
# 32 root key, 33 sample pop-up, 34 top key, 35 wave view, 36 scroll bar, 37 zoom slider (its 'POTA'
# id as text), 38 Edit and 39 Effects pop-ups, 40 play/stop, 41 record, 42 sample and 43 selection
# information, 44 exclusive group, 45-49 labels, 50 loop switch.
'DLOG' 2002 {
    rect 40 20 420 620
    procid 1
    visible 0
    goaway 0
    items 2002
    title ""
}
'DITL' 2002 lang fr {
    button 344 144 364 224 "OK"
    button 344 40 364 120 "Annuler"
    user 306 16 338 48
    edit 12 70 28 224 ""
    user 40 16 58 224
    user 64 16 82 224
    checkbox 90 16 106 224 "Batterie"
    checkbox 110 16 126 224 "Listes standard"
    checkbox 134 16 150 90 "Volume"
    static 134 96 150 224 ""
    checkbox 156 16 172 90 "Pan"
    static 156 96 172 224 ""
    checkbox 178 16 194 90 "Réverb."
    static 178 96 194 224 ""
    checkbox 200 16 216 90 "Chorus"
    static 200 96 216 224 ""
    edit 226 110 242 150 ""
    button 224 160 244 224 "Libre"
    edit 250 110 266 150 ""
    edit 274 110 290 150 ""
    edit 298 110 314 150 ""
    user 4 232 376 236
    static 12 16 28 66 "Nom :"
    static 226 16 242 106 "Canal :"
    static 250 16 266 106 "Vélocité + :"
    static 274 16 290 106 "Vélocité x :"
    static 298 16 314 106 "Transposer :"
    user 320 160 336 224
    checkbox 300 244 316 420 "Relâché en boucle"
    edit 322 350 338 400 ""
    edit 344 350 360 400 ""
    edit 300 540 316 584 ""
    user 10 440 28 524
    edit 322 540 338 584 ""
    user 40 244 190 588
    user 190 244 206 588
    static 212 244 244 420 "2037"
    user 10 244 28 334
    user 10 342 28 432
    user 212 440 244 472
    user 212 480 244 512
    user 250 244 290 414
    user 250 420 290 588
    edit 344 540 360 584 ""
    static 322 244 338 346 "Déclin :"
    static 344 244 360 346 "Relâchement :"
    static 300 430 316 536 "Note de base :"
    static 322 430 338 536 "Note haute :"
    static 344 430 360 536 "Groupe exclusif :"
    user 212 520 244 552
}
'DITL' 2002 lang us {
    button 344 144 364 224 "OK"
    button 344 40 364 120 "Cancel"
    user 306 16 338 48
    edit 12 70 28 224 ""
    user 40 16 58 224
    user 64 16 82 224
    checkbox 90 16 106 224 "Drum"
    checkbox 110 16 126 224 "Standard lists"
    checkbox 134 16 150 90 "Volume"
    static 134 96 150 224 ""
    checkbox 156 16 172 90 "Pan"
    static 156 96 172 224 ""
    checkbox 178 16 194 90 "Reverb"
    static 178 96 194 224 ""
    checkbox 200 16 216 90 "Chorus"
    static 200 96 216 224 ""
    edit 226 110 242 150 ""
    button 224 160 244 224 "Free"
    edit 250 110 266 150 ""
    edit 274 110 290 150 ""
    edit 298 110 314 150 ""
    user 4 232 376 236
    static 12 16 28 66 "Name:"
    static 226 16 242 106 "Channel:"
    static 250 16 266 106 "Velocity +:"
    static 274 16 290 106 "Velocity x:"
    static 298 16 314 106 "Transpose:"
    user 320 160 336 224
    checkbox 300 244 316 420 "Loop after release"
    edit 322 350 338 400 ""
    edit 344 350 360 400 ""
    edit 300 540 316 584 ""
    user 10 440 28 524
    edit 322 540 338 584 ""
    user 40 244 190 588
    user 190 244 206 588
    static 212 244 244 420 "2037"
    user 10 244 28 334
    user 10 342 28 432
    user 212 440 244 472
    user 212 480 244 512
    user 250 244 290 414
    user 250 420 290 588
    edit 344 540 360 584 ""
    static 322 244 338 346 "Decay:"
    static 344 244 360 346 "Release:"
    static 300 430 316 536 "Root key:"
    static 322 430 338 536 "Top key:"
    static 344 430 360 536 "Exclusive group:"
    user 212 520 244 552
}

# The zoom of the wave view, 0 to 14, and the gain of the Effects pop-up, 1 to 800 %.
'POTA' 2037 lang fr { hex { 04 5a 6f 6f 6d 00 00 00 0e a0 00 00 } }  # Zoom
'POTA' 2037 lang us { hex { 04 5a 6f 6f 6d 00 00 00 0e a0 00 00 } }  # Zoom
'POTA' 136 lang fr { hex { 08 47 61 69 6e 20 28 25 29 00 01 03 20 a0 00 00 } }  # Gain (%)
'POTA' 136 lang us { hex { 08 47 61 69 6e 20 28 25 29 00 01 03 20 a0 00 00 } }  # Gain (%)

# The Edit pop-up's entries.
'STR#' 1031 lang fr {
    "Annuler"  # 1
    "Copier"  # 2
    "Couper"  # 3
    "Coller"  # 4
    "Coller en remplaçant"  # 5
    "Coller en mixant"  # 6
    "Silence"  # 7
    "Tout sélectionner"  # 8
    "Sélectionner la boucle"  # 9
    "Boucle = sélection"  # 10
    "Rogner"  # 11
    "Zoom sur la sélection"  # 12
    "Zoom sur la boucle"  # 13
    "-"  # 14
    "8 bits"  # 15
    "16 bits"  # 16
    "-"  # 17
    "11025 Hz"  # 18
    "22050 Hz"  # 19
    "44100 Hz"  # 20
    "-"  # 21
    "Charger un son…"  # 22
    "Enregistrer le son…"  # 23
    "-"  # 24
}
'STR#' 1031 lang us {
    "Undo"  # 1
    "Copy"  # 2
    "Cut"  # 3
    "Paste"  # 4
    "Paste replacing"  # 5
    "Paste mixing"  # 6
    "Silence"  # 7
    "Select all"  # 8
    "Select the loop"  # 9
    "Loop from selection"  # 10
    "Crop"  # 11
    "Zoom to selection"  # 12
    "Zoom to loop"  # 13
    "-"  # 14
    "8 bits"  # 15
    "16 bits"  # 16
    "-"  # 17
    "11025 Hz"  # 18
    "22050 Hz"  # 19
    "44100 Hz"  # 20
    "-"  # 21
    "Load a sound…"  # 22
    "Save the sound…"  # 23
    "-"  # 24
}

# The Effects pop-up's entries; 7 on are free.
'STR#' 1032 lang fr {
    "Gain…"  # 1
    "Inverser"  # 2
    "Chercher une boucle"  # 3
    "Écho…"  # 4
    "Essai de compression"  # 5
    "Taille compressée"  # 6
    "-"  # 7
    "-"  # 8
    "-"  # 9
    "-"  # 10
    "-"  # 11
    "-"  # 12
    "-"  # 13
    "-"  # 14
    "-"  # 15
    "-"  # 16
    "-"  # 17
    "-"  # 18
    "-"  # 19
    "-"  # 20
    "-"  # 21
    "-"  # 22
    "-"  # 23
    "-"  # 24
}
'STR#' 1032 lang us {
    "Gain…"  # 1
    "Reverse"  # 2
    "Find a loop"  # 3
    "Echo…"  # 4
    "Packing trial"  # 5
    "Packed size"  # 6
    "-"  # 7
    "-"  # 8
    "-"  # 9
    "-"  # 10
    "-"  # 11
    "-"  # 12
    "-"  # 13
    "-"  # 14
    "-"  # 15
    "-"  # 16
    "-"  # 17
    "-"  # 18
    "-"  # 19
    "-"  # 20
    "-"  # 21
    "-"  # 22
    "-"  # 23
    "-"  # 24
}

# The play button while playing, and the record button.
'cicn' 138 "stop the preview" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggkkkkkkkkkkkkggggggggdk
        wgggggggggkkkkkkkkkkkkggggggggdk
        wgggggggggkkkkkkkkkkkkggggggggdk
        wgggggggggkkkkkkkkkkkkggggggggdk
        wgggggggggkkkkkkkkkkkkggggggggdk
        wgggggggggkkkkkkkkkkkkggggggggdk
        wgggggggggkkkkkkkkkkkkggggggggdk
        wgggggggggkkkkkkkkkkkkggggggggdk
        wgggggggggkkkkkkkkkkkkggggggggdk
        wgggggggggkkkkkkkkkkkkggggggggdk
        wgggggggggkkkkkkkkkkkkggggggggdk
        wgggggggggkkkkkkkkkkkkggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}

'cicn' 143 "record" {
    color '.' 0xFFFF 0xFFFF 0xFFFF
    color 'k' 0x0000 0x0000 0x0000
    color 'w' 0xFFFF 0xFFFF 0xFFFF
    color 'g' 0xC000 0xC000 0xC000
    color 'd' 0x8000 0x8000 0x8000
    color 'r' 0xDDDD 0x2222 0x2222
    pixels {
        wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wggggggggggggkkkkkkgggggggggggdk
        wggggggggggkkrrrrrrkkgggggggggdk
        wggggggggggkrrrrrrrrkgggggggggdk
        wgggggggggkrrrrrrrrrrkggggggggdk
        wgggggggggkrrrrrrrrrrkggggggggdk
        wgggggggggkrrrrrrrrrrkggggggggdk
        wgggggggggkrrrrrrrrrrkggggggggdk
        wgggggggggkrrrrrrrrrrkggggggggdk
        wgggggggggkrrrrrrrrrrkggggggggdk
        wggggggggggkrrrrrrrrkgggggggggdk
        wggggggggggkkrrrrrrkkgggggggggdk
        wggggggggggggkkkkkkgggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wgggggggggggggggggggggggggggggdk
        wddddddddddddddddddddddddddddddk
        kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk
    }
}
