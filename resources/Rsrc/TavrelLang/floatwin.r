# The floating windows. Each 'DITL' has the title strip as item 1 (a user item), then the buttons
# and displays their windows draw, sized for the glyphs of the music font at 18 points and the
# colour icons of the modes. A window laid out as a column has its strip across the top, one laid
# out as a row has it down the left side. The windows are built hidden and shown once they are
# placed and turned.

# Modes and magnification: 2 note entry, 3 selection, 4 eraser, 5 listen, 6 the zoom.
'DLOG' 6000 {
    rect 90 4 250 38
    procid 2
    visible 0
    goaway 0
    items 6000
    title ""
}
'DITL' 6000 {
    user 0 0 10 34
    user 10 0 40 34
    user 40 0 70 34
    user 70 0 100 34
    user 100 0 130 34
    user 130 0 160 34
}
# Transport: 2 play, 3 play mode, 4 loop, 5 metronome, 6 rhythm patterns, 7 accompaniment
# tracks, 8 the read-out.
'DLOG' 6001 {
    rect 50 4 82 364
    procid 2
    visible 0
    goaway 0
    items 6001
    title ""
}
'DITL' 6001 lang fr {
    user 0 0 32 10
    user 0 10 32 42
    user 0 42 32 74
    user 0 74 32 106
    user 0 106 32 138
    checkbox 0 138 32 214 "Rythmes"
    checkbox 0 214 32 300 "Accomp."
    user 0 300 32 360
}
'DITL' 6001 lang us {
    user 0 0 32 10
    user 0 10 32 42
    user 0 42 32 74
    user 0 74 32 106
    user 0 106 32 138
    checkbox 0 138 32 214 "Rhythms"
    checkbox 0 214 32 300 "Backing"
    user 0 300 32 360
}
# Note durations: 2 whole to 8 sixty-fourth.
'DLOG' 6002 {
    rect 90 44 122 222
    procid 2
    visible 0
    goaway 0
    items 6002
    title ""
}
'DITL' 6002 {
    user 0 0 32 10
    user 0 10 32 34
    user 0 34 32 58
    user 0 58 32 82
    user 0 82 32 106
    user 0 106 32 130
    user 0 130 32 154
    user 0 154 32 178
}
# Accidentals: 2 sharp, 3 flat, 4 natural, 5 triplet, 6 dot.
'DLOG' 6003 {
    rect 126 44 158 174
    procid 2
    visible 0
    goaway 0
    items 6003
    title ""
}
'DITL' 6003 {
    user 0 0 32 10
    user 0 10 32 34
    user 0 34 32 58
    user 0 58 32 82
    user 0 82 32 106
    user 0 106 32 130
}
# Rests: 2 whole to 8 sixty-fourth.
'DLOG' 6004 {
    rect 162 44 194 222
    procid 2
    visible 0
    goaway 0
    items 6004
    title ""
}
'DITL' 6004 {
    user 0 0 32 10
    user 0 10 32 34
    user 0 34 32 58
    user 0 58 32 82
    user 0 82 32 106
    user 0 106 32 130
    user 0 130 32 154
    user 0 154 32 178
}
# Staff symbols: 2 start, 3 end, 4 repeat start, 5 repeat end, 6 volta start, 7 volta end,
# 8 jump to the sign, 9 the sign.
'DLOG' 6005 {
    rect 198 44 230 246
    procid 2
    visible 0
    goaway 0
    items 6005
    title ""
}
'DITL' 6005 {
    user 0 0 32 10
    user 0 10 32 34
    user 0 34 32 58
    user 0 58 32 82
    user 0 82 32 106
    user 0 106 32 130
    user 0 130 32 154
    user 0 154 32 178
    user 0 178 32 202
}
# Object tools: 2 text, 3 chord diagram, 4 key and time change, 5 graphic object.
'DLOG' 6006 {
    rect 234 44 266 150
    procid 2
    visible 0
    goaway 0
    items 6006
    title ""
}
'DITL' 6006 {
    user 0 0 32 10
    user 0 10 32 34
    user 0 34 32 58
    user 0 58 32 82
    user 0 82 32 106
}
# The help line: 2 the text. It has no close box and does not turn.
'DLOG' 6007 {
    rect 430 4 446 414
    procid 2
    visible 0
    goaway 0
    items 6007
    title ""
}
'DITL' 6007 {
    user 0 0 16 10
    user 0 10 16 410
}
# The mixer: 2 the rows (13 pixels a staff), 3 the header, whose height also sets the band below
# the rows. It lays itself out again for the front score's staves.
'DLOG' 6008 {
    rect 282 44 342 222
    procid 2
    visible 0
    goaway 0
    items 6008
    title ""
}
'DITL' 6008 {
    user 0 0 10 178
    user 22 0 60 178
    user 10 0 22 178
}
# The button bar: 2 to 22 the buttons of the menu commands.
'DLOG' 6009 {
    rect 22 4 46 518
    procid 2
    visible 0
    goaway 0
    items 6009
    title ""
}
'DITL' 6009 {
    user 0 0 24 10
    user 0 10 24 34
    user 0 34 24 58
    user 0 58 24 82
    user 0 82 24 106
    user 0 106 24 130
    user 0 130 24 154
    user 0 154 24 178
    user 0 178 24 202
    user 0 202 24 226
    user 0 226 24 250
    user 0 250 24 274
    user 0 274 24 298
    user 0 298 24 322
    user 0 322 24 346
    user 0 346 24 370
    user 0 370 24 394
    user 0 394 24 418
    user 0 418 24 442
    user 0 442 24 466
    user 0 466 24 490
    user 0 490 24 514
}

# The help line's texts, by number from 1. Entries whose windows are not built yet stay empty until
# their windows come.
'STR#' 1026 lang fr {
    "Placez la souris sur un élément pour voir son aide"  # 1
    "En-tête de portée : double-clic pour faire jouer ou taire la portée"  # 2
    "Règle : cliquez ou glissez pour choisir des mesures"  # 3
    ""  # 4
    ""  # 5
    "Nom de portée : cliquez pour choisir la portée, double-clic pour toute la partition"  # 6
    ""  # 7
    "Commande-glisser pour déplacer la portée"  # 8
    "Texte : glissez le coin pour le redimensionner"  # 9
    "Texte : glissez pour le déplacer, double-clic pour le modifier"  # 10
    "Diagramme d'accord : glissez le coin pour le redimensionner"  # 11
    "Diagramme d'accord : glissez pour le déplacer, double-clic pour le modifier"  # 12
    "Outil diagramme : cliquez pour placer un diagramme"  # 13
    "Outil texte : cliquez pour placer un texte"  # 14
    ""  # 15
    "Vélocités : glissez sur les notes pour dessiner leurs vélocités"  # 16
    "Portée de texte : cliquez pour placer un texte"  # 17
    "Batterie : cliquez pour entrer un silence"  # 18
    "Saisie : cliquez pour entrer une note"  # 19
    "Gomme : cliquez sur une note, une marque ou un objet pour l'effacer"  # 20
    "Sélection : glissez pour choisir ; maintenez sur une note pour la déplacer"  # 21
    "Écoute : maintenez le bouton sur les notes pour les entendre"  # 22
    ""  # 23
    ""  # 24
    "Saisie des notes : cliquez dans une portée pour y poser la note choisie"  # 25
    "Gomme : cliquez sur une note ou un objet pour l'effacer"  # 26
    "Sélection : cliquez ou tirez pour choisir des mesures et des notes"  # 27
    "Écoute : cliquez dans la partition pour l'entendre depuis cet endroit"  # 28
    "Loupe : tenez le bouton et montez pour agrandir, descendez pour réduire"  # 29
    "Défilement dans le temps"  # 30
    "Défilement des portées"  # 31
    "Glissez pour redimensionner la fenêtre"  # 32
    "Bord de portée : glissez pour changer l'espacement"  # 33
    ""  # 34
    ""  # 35
    ""  # 36
    ""  # 37
    "Jouer : lance la partition, ou l'arrête si elle joue"  # 38
    "Mode de jeu : toute la partition, la sélection, ou chaque partie tour à tour"  # 39
    "Boucle : reprend au début une fois la fin atteinte"  # 40
    "Métronome : cliquez pour l'entendre ou le taire"  # 41
    "Pistes d'accompagnement : cliquez pour les jouer ou les taire"  # 42
    "Rythmes : cliquez pour jouer ou taire les rythmes"  # 43
    "Mesure jouée et nombre de mesures"  # 44
    "Durées : choisissez la valeur des notes à poser"  # 45
    "Altérations, triolet et point des notes à poser"  # 46
    ""  # 47
    "Silences : choisissez la valeur du silence à poser"  # 48
    ""  # 49
    "Début : cliquez sur une barre de mesure pour y marquer le début"  # 50
    "Fin : cliquez sur une barre de mesure pour y marquer la fin"  # 51
    "Début de reprise : cliquez sur une barre de mesure"  # 52
    "Fin de reprise : cliquez sur une barre de mesure"  # 53
    "Début de volta : cliquez sur une barre de mesure"  # 54
    "Fin de volta : cliquez sur une barre de mesure"  # 55
    "Renvoi au signe : cliquez sur une barre de mesure"  # 56
    "Signe : cliquez sur une barre de mesure pour y poser le signe"  # 57
    "Texte : cliquez dans la partition pour y écrire un texte"  # 58
    "Diagramme d'accord : cliquez au-dessus d'une portée pour y poser un diagramme"  # 59
    "Changement d'armure ou de mesure : cliquez sur une barre de mesure"  # 60
    "Outil objet graphique : cliquez pour placer un objet"  # 61
    "Tablature : la case entrée avec 0-9 et les flèches"  # 62
    "En-tête : instrument"  # 63
    "En-tête : jeu ou silence"  # 64
    "En-tête : solo"  # 65
    "En-tête : vélocités"  # 66
    "Objet graphique : glissez le coin pour le redimensionner"  # 67
    "Objet graphique : glissez pour le déplacer, double-clic pour le modifier"  # 68
    "Ligne d'aide : elle décrit ce qui se trouve sous la souris"  # 69
    "Mixage : le volume et le panoramique de chaque portée"  # 70
    "Volume de l'instrument de la portée : tournez le bouton"  # 71
    "Panoramique de l'instrument : tournez vers la gauche ou la droite"  # 72
    "Portée du mixage : son nom et son niveau, gauche et droite"  # 73
    "Bord de mesure : glissez pour changer la largeur"  # 74
    "Titre de la palette : déplacez-la, ou double-cliquez pour la tourner"  # 75
    "Case de fermeture : cliquez pour fermer la palette"  # 76
    "Titre de la palette : déplacez-la"  # 77
    "Menu de la règle : cliquez pour ses choix"  # 78
    ""  # 79
    "Nouvelle partition"  # 80
    "Ouvrir une partition"  # 81
    "Fermer la partition"  # 82
    "Enregistrer la partition"  # 83
    "Imprimer la partition"  # 84
    "Annuler la dernière modification"  # 85
    "Couper la sélection"  # 86
    "Copier la sélection"  # 87
    "Coller"  # 88
    "Coller en mélangeant aux notes en place"  # 89
    "Couleur des notes choisies"  # 90
    "Effacer la sélection"  # 91
    "Joindre les notes répétées"  # 92
    "Lier ou délier les notes"  # 93
    "Transposer d'un demi-ton vers le haut"  # 94
    "Transposer d'un demi-ton vers le bas"  # 95
    "Vélocités des notes choisies"  # 96
    "Durées des notes choisies"  # 97
    "Legato des notes choisies"  # 98
    "Nouvelle portée"  # 99
    "Remplir de silences : cliquez pour le mettre ou l'ôter"  # 100
    "Objet graphique : cliquez dans la partition pour y poser une image"  # 101
}
'STR#' 1026 lang us {
    "Move the mouse over an item to see its help"  # 1
    "Staff header: double-click to switch the staff's playing on or off"  # 2
    "Ruler: click or drag to select measures"  # 3
    ""  # 4
    ""  # 5
    "Staff name: click to select the staff, double-click for the whole score"  # 6
    ""  # 7
    "Command-drag to move the staff"  # 8
    "Text: drag the corner to resize it"  # 9
    "Text: drag to move it, double-click to edit it"  # 10
    "Chord diagram: drag the corner to resize it"  # 11
    "Chord diagram: drag to move it, double-click to edit it"  # 12
    "Chord diagram tool: click to place a diagram"  # 13
    "Text tool: click to place a text"  # 14
    ""  # 15
    "Velocities: drag across the notes to draw their velocities"  # 16
    "Text staff: click to place a text"  # 17
    "Drum staff: click to enter a rest"  # 18
    "Note entry: click to enter a note"  # 19
    "Eraser: click a note, a mark or an object to erase it"  # 20
    "Selection: drag to select; hold on a note to move it"  # 21
    "Listen: hold the button over the notes to hear them"  # 22
    ""  # 23
    ""  # 24
    "Note entry: click in a staff to put the chosen note there"  # 25
    "Eraser: click a note or an object to delete it"  # 26
    "Selection: click or drag to choose measures and notes"  # 27
    "Listen: click in the score to hear it from there"  # 28
    "Magnifier: hold the button and move up to enlarge, down to reduce"  # 29
    "Scroll through the score in time"  # 30
    "Scroll through the staves"  # 31
    "Drag to resize the window"  # 32
    "Staff edge: drag to change the staff's spacing"  # 33
    ""  # 34
    ""  # 35
    ""  # 36
    ""  # 37
    "Play: starts the score, or stops it while it plays"  # 38
    "Play mode: the whole score, the selection, or every part in turn"  # 39
    "Loop: starts again from the beginning at the end"  # 40
    "Metronome: click to hear it or to silence it"  # 41
    "Backing tracks: click to play them or to silence them"  # 42
    "Rhythms: click to play the rhythm patterns or to silence them"  # 43
    "Measure playing and number of measures"  # 44
    "Durations: choose the value of the notes to enter"  # 45
    "Accidentals, triplet and dot of the notes to enter"  # 46
    ""  # 47
    "Rests: choose the value of the rest to enter"  # 48
    ""  # 49
    "Start: click a bar line to mark the start there"  # 50
    "End: click a bar line to mark the end there"  # 51
    "Repeat start: click a bar line"  # 52
    "Repeat end: click a bar line"  # 53
    "Volta start: click a bar line"  # 54
    "Volta end: click a bar line"  # 55
    "Jump to the sign: click a bar line"  # 56
    "Sign: click a bar line to put the sign there"  # 57
    "Text: click in the score to write a text there"  # 58
    "Chord diagram: click above a staff to put a diagram there"  # 59
    "Key or time change: click a bar line"  # 60
    "Graphic object tool: click to place an object"  # 61
    "Tablature: the fret entered with 0-9 and the arrow keys"  # 62
    "Staff header: instrument"  # 63
    "Staff header: play on or off"  # 64
    "Staff header: solo"  # 65
    "Staff header: velocities"  # 66
    "Graphic object: drag the corner to resize it"  # 67
    "Graphic object: drag to move it, double-click to edit it"  # 68
    "Help line: it describes what lies under the mouse"  # 69
    "Mixer: the volume and pan of each staff"  # 70
    "Volume of the staff's instrument: turn the knob"  # 71
    "Pan of the instrument: turn it left or right"  # 72
    "Mixer row: the staff's name and its left and right level"  # 73
    "Measure edge: drag to change the measure's width"  # 74
    "Palette title: drag to move it, or double-click to turn it"  # 75
    "Close box: click to close the palette"  # 76
    "Palette title: drag to move it"  # 77
    "Ruler menu: click for the ruler's choices"  # 78
    ""  # 79
    "New score"  # 80
    "Open a score"  # 81
    "Close the score"  # 82
    "Save the score"  # 83
    "Print the score"  # 84
    "Undo the last change"  # 85
    "Cut the selection"  # 86
    "Copy the selection"  # 87
    "Paste"  # 88
    "Paste mixed with the notes in place"  # 89
    "Colour of the chosen notes"  # 90
    "Clear the selection"  # 91
    "Join repeated notes"  # 92
    "Tie or untie the notes"  # 93
    "Transpose up one semitone"  # 94
    "Transpose down one semitone"  # 95
    "Velocities of the chosen notes"  # 96
    "Durations of the chosen notes"  # 97
    "Legato of the chosen notes"  # 98
    "New staff"  # 99
    "Fill with rests: click to turn it on or off"  # 100
    "Graphic object: click in the score to put a picture there"  # 101
}

# The floating windows' messages.
'STR#' 6000 lang fr {
    "La disposition des palettes n'a pas pu être enregistrée dans FFConfig.cfg."
}
'STR#' 6000 lang us {
    "The palette layout could not be saved to FFConfig.cfg."
}
