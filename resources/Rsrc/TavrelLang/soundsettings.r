# The sound settings dialogs: the devices of each slot with the wave ring (1046) and the digital
# output (1068), their sliders, the names of the twelve wave formats and their messages.

# The sound devices: 1 OK, 2 Cancel, 3 wave output, 4/5 mode buffer-done/timer, 6 buffer length
# slider, 7 wave input, 8-10 MIDI ports 1-3, 11 MIDI input, 12 hardware report, 13-16 grey frames,
# 17/18 two or three buffers, 19-24 labels.
'DLOG' 1046 {
    rect 60 80 396 560
    procid 1
    visible 1
    goaway 0
    items 1046
    title ""
}
'DITL' 1046 lang fr {
    button 304 392 324 472 "OK"
    button 304 300 324 380 "Annuler"
    user 16 150 34 464
    radio 88 16 104 230 "Le tampon rythme la lecture"
    radio 112 16 128 230 "La minuterie rythme"
    static 82 244 178 472 "1046"
    user 42 150 60 464
    user 192 150 210 464
    user 216 150 234 464
    user 240 150 258 464
    user 264 150 282 464
    button 304 8 324 220 "Rapport du matériel…"
    user 8 8 70 472
    user 82 8 138 236
    user 146 8 178 236
    user 186 8 292 472
    radio 154 16 170 116 "2 tampons"
    radio 154 124 170 232 "3 tampons"
    static 18 16 34 146 "Sortie numérique :"
    static 44 16 60 146 "Entrée numérique :"
    static 194 16 210 146 "MIDI 1 :"
    static 218 16 234 146 "MIDI 2 :"
    static 242 16 258 146 "MIDI 3 :"
    static 266 16 282 146 "Entrée MIDI :"
}
'DITL' 1046 lang us {
    button 304 392 324 472 "OK"
    button 304 300 324 380 "Cancel"
    user 16 150 34 464
    radio 88 16 104 230 "Buffers drive playback"
    radio 112 16 128 230 "The timer drives it"
    static 82 244 178 472 "1046"
    user 42 150 60 464
    user 192 150 210 464
    user 216 150 234 464
    user 240 150 258 464
    user 264 150 282 464
    button 304 8 324 220 "Hardware report…"
    user 8 8 70 472
    user 82 8 138 236
    user 146 8 178 236
    user 186 8 292 472
    radio 154 16 170 116 "2 buffers"
    radio 154 124 170 232 "3 buffers"
    static 18 16 34 146 "Wave output:"
    static 44 16 60 146 "Wave input:"
    static 194 16 210 146 "MIDI 1 :"
    static 218 16 234 146 "MIDI 2 :"
    static 242 16 258 146 "MIDI 3 :"
    static 266 16 282 146 "MIDI input:"
}

# The digital output: 1 OK, 2 Cancel, 3-5 44100/22050/11025 Hz, 6 their frame, 7/8 16/8 bits, 9
# their frame, 10/11 mono/stereo, 12 their frame, 13 volume, 14 voices, 15/16 interpolation on/off,
# 17 their frame, 18 latency, 19 the list of formats (in place of 3-12 when the output takes only
# some of them).
'DLOG' 1068 {
    rect 60 90 390 570
    procid 1
    visible 1
    goaway 0
    items 1068
    title ""
}
'DITL' 1068 lang fr {
    button 302 392 322 472 "OK"
    button 302 300 322 380 "Annuler"
    radio 14 16 30 142 "44100 Hz"
    radio 38 16 54 142 "22050 Hz"
    radio 62 16 78 142 "11025 Hz"
    user 8 8 84 150
    radio 14 166 30 282 "16 bits"
    radio 38 166 54 282 "8 bits"
    user 8 158 60 290
    radio 38 306 54 466 "Mono"
    radio 14 306 30 466 "Stéréo"
    user 8 298 60 472
    static 162 8 222 240 "1068"
    static 162 256 222 472 "1069"
    radio 74 306 90 466 "Interpolation"
    radio 98 306 114 466 "Sans interpolation"
    user 68 298 124 472
    static 230 8 290 472 "1070"
    user 8 8 158 290
}
'DITL' 1068 lang us {
    button 302 392 322 472 "OK"
    button 302 300 322 380 "Cancel"
    radio 14 16 30 142 "44100 Hz"
    radio 38 16 54 142 "22050 Hz"
    radio 62 16 78 142 "11025 Hz"
    user 8 8 84 150
    radio 14 166 30 282 "16 bits"
    radio 38 166 54 282 "8 bits"
    user 8 158 60 290
    radio 38 306 54 466 "Mono"
    radio 14 306 30 466 "Stereo"
    user 8 298 60 472
    static 162 8 222 240 "1068"
    static 162 256 222 472 "1069"
    radio 74 306 90 466 "Interpolation"
    radio 98 306 114 466 "No interpolation"
    user 68 298 124 472
    static 230 8 290 472 "1070"
    user 8 8 158 290
}

# The sliders: a label, the bounds, read-out and end texts.
'POTA' 1046 lang fr { hex { 19 4c 6f 6e 67 75 65 75 72 20 64 65 73 20 74 61 6d 70 6f 6e 73 20 28 6d 73 29 00 14 07 d0 a0 00 00 } }  # Longueur des tampons (ms)
'POTA' 1068 lang fr { hex { 06 56 6f 6c 75 6d 65 00 00 00 7f a0 00 00 } }  # Volume
'POTA' 1069 lang fr { hex { 04 56 6f 69 78 00 01 00 20 a0 00 00 } }  # Voix
'POTA' 1070 lang fr { hex { 0c 4c 61 74 65 6e 63 65 20 28 6d 73 29 00 00 17 70 a0 00 00 } }  # Latence (ms)
'POTA' 1046 lang us { hex { 12 42 75 66 66 65 72 20 6c 65 6e 67 74 68 20 28 6d 73 29 00 14 07 d0 a0 00 00 } }  # Buffer length (ms)
'POTA' 1068 lang us { hex { 06 56 6f 6c 75 6d 65 00 00 00 7f a0 00 00 } }  # Volume
'POTA' 1069 lang us { hex { 06 56 6f 69 63 65 73 00 01 00 20 a0 00 00 } }  # Voices
'POTA' 1070 lang us { hex { 0c 4c 61 74 65 6e 63 79 20 28 6d 73 29 00 00 17 70 a0 00 00 } }  # Latency (ms)

# The wave formats in order of preference.
'STR#' 1037 lang fr {
    "44100 Hz, 16 bits, stéréo"
    "44100 Hz, 16 bits, mono"
    "22050 Hz, 16 bits, stéréo"
    "22050 Hz, 16 bits, mono"
    "11025 Hz, 16 bits, stéréo"
    "11025 Hz, 16 bits, mono"
    "44100 Hz, 8 bits, stéréo"
    "44100 Hz, 8 bits, mono"
    "22050 Hz, 8 bits, stéréo"
    "22050 Hz, 8 bits, mono"
    "11025 Hz, 8 bits, stéréo"
    "11025 Hz, 8 bits, mono"
}
'STR#' 1037 lang us {
    "44100 Hz, 16 bits, stereo"
    "44100 Hz, 16 bits, mono"
    "22050 Hz, 16 bits, stereo"
    "22050 Hz, 16 bits, mono"
    "11025 Hz, 16 bits, stereo"
    "11025 Hz, 16 bits, mono"
    "44100 Hz, 8 bits, stereo"
    "44100 Hz, 8 bits, mono"
    "22050 Hz, 8 bits, stereo"
    "22050 Hz, 8 bits, mono"
    "11025 Hz, 8 bits, stereo"
    "11025 Hz, 8 bits, mono"
}

# The sound settings' messages: 1 a failed save (the file's name follows), 2 a failed report.
'STR#' 1038 lang fr {
    "Impossible d'enregistrer les réglages, l'ancien fichier est gardé :"
    "Impossible d'écrire le rapport du matériel Carte.log."
}
'STR#' 1038 lang us {
    "The settings could not be saved; the former file is kept:"
    "The hardware report Carte.log could not be written."
}
