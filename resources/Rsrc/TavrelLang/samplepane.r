# The sample editor's pane: items 29 on of dialog 2002 (the instrument dialog for digital samples,
# in instruments.r): 29 loop after release, 30 decay, 31 release,
# 32 root key, 33 sample pop-up, 34 top key, 35 wave view, 36 scroll bar, 37 zoom slider (its 'POTA'
# id as text), 38 Edit and 39 Effects pop-ups, 40 play/stop, 41 record, 42 sample and 43 selection
# information, 44 exclusive group, 45-49 labels, 50 loop switch.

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
